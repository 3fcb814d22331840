SetMemoryMax(256)

DirectshowSource("@DIR@/a.mp4")
VideoCrop()
return last

@FIXED@
function VideoCrop(clip a){
Crop(a, 10,20,-30,-40)
}

