SetMemoryMax(256)

DirectshowSource("@DIR@/a.mp4")
return last

@FIXED@
