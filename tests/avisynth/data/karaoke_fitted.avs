LoadPlugin("@DIR@/PictureShow.dll")
Video = EffectPicSource("@DIR@/list", 9600, 3000, 320, 240, 33).ConvertToRGB32()
Audio = DirectShowSource("@DIR@/song.mp3", Audio = True, Video = False)
AudioDub(Video,Audio)
Trim(0,Framecount(Video))
FadeIO(60)
Interleave()
AssumeFrameBased()
FlipVertical()
return last

