SetMemoryMax(256)

DirectshowSource("@DIR@/a.mp4")
LoadPlugin("@DIR@/VSFilter.dll")
TextSub("@BASE@3.ssa")
return last

@FIXED@
