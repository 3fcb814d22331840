LoadPlugin("@DIR@/PictureShow.dll")
Video = EffectPicSource("@DIR@/list", 4000, 3000, 320, 240, 33).ConvertToRGB32().Loop().Trim(0, 606)
Audio = DirectShowSource("@DIR@/song.mp3", Audio = True, Video = False)
AudioDub(Video,Audio)
Trim(0,Framecount(Video))
FadeIO(60)
Interleave()
AssumeFrameBased()
return last

