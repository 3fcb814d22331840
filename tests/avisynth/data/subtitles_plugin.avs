SetMemoryMax(256)

DirectshowSource("@DIR@/a.mp4")
LoadPlugin("@DIR@/VSFilter.dll")
TextSub("@BASE@1.ssa")
TextSub("@BASE@2.ssa")
return last

@FIXED@
