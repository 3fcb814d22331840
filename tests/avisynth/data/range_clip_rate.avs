SetMemoryMax(256)
fr = DirectshowSource("@DIR@/a.mp4").Framerate
DirectshowSource("@DIR@/a.mp4").Trim(Int(fr * 10), Int(fr * 20)).TurnLeft()
return last

@FIXED@
