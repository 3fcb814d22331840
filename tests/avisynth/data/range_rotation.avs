SetMemoryMax(256)

DirectshowSource("@DIR@/a.mp4", fps=25, convertfps=true).Trim(250, 500).TurnRight()
Lanczos4Resize(640, 480)
return last

@FIXED@
