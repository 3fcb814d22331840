Audio = DirectShowSource("@DIR@/song.mp3")
Video = DirectShowSource("@DIR@/back.mp4", fps=29.97, convertfps=true).ConvertToRGB32().Loop().Trim(0,1797).LanczosResize(320,240)
AudioDub(Video,Audio)
FadeIO(60)
Interleave()
AssumeFrameBased()
FlipVertical()
return last

