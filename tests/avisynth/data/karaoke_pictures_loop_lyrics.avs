LoadPlugin("@DIR@/PictureShow.dll")
Video = EffectPicSource("@DIR@/list", 4000, 3000, 640, 480, 33).ConvertToRGB32().Loop().Trim(0, 1818)
Audio = DirectShowSource("@DIR@/song.mp3", Audio = True, Video = False)
AudioDub(Video,Audio)
Trim(0,Framecount(Video))
LoadPlugin("@DIR@/VSFilter.dll")
TextSub("@DIR@/lyrics.ssa")
FadeIO(60)
Interleave()
AssumeFrameBased()
FlipVertical()
return last

