SetMemoryMax(256)

DirectshowSource("@DIR@/a.mp4")
FlipHorizontal()

return last

@FIXED@
