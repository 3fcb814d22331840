SetMemoryMax(256)

DirectshowSource("@DIR@/a.mp4")
LayOver()
VideoTitle()
ImageTitle()
ImageOverlay()
modAddon()
return last

@FIXED@
function LayOver(clip a){
 b = BlankClip(length=a.Framecount, width=100, height=50, fps=a.Framerate, color=$996633)
 Overlay(a, b, x=10, y=20, mode="Blend", opacity=1.0)
}

function VideoTitle(clip a) {
b = DirectShowSource("@DIR@/clip.mp4", fps=30, convertfps=true).ChangeFPS(a.Framerate).ResampleAudio(a.Audiorate).ConvertToChannel(a).Lanczos4Resize(a.Width,a.Height)
v1 = a.Trim(0,Int(a.Framecount * 55 / 100))
v2 = a.Trim(Int(a.Framecount * 55 / 100),0)
Dissolve(v1,b,v2,int(a.Framerate))
}

function ImageTitle(clip a) {
Video = ImageSource("@DIR@/pic.png", end=0, fps=a.Framerate).assumefps(a,true).ConvertToColorSpace(a).Lanczos4Resize(a.Width,a.Height).Loop(int(a.Framerate * 5))
Audio = BlankClip(length=int(a.Framerate * 5), color=$000000).ChangeFPS(a.Framerate).ResampleAudio(a.Audiorate).ConvertToChannel(a)
b = audiodub(Video,Audio)
Dissolve(b,a,int(a.Framerate))
}

function ImageOverlay(clip a){
 b = ImageSource("@DIR@/logo.png")
 Overlay(a, b, x=10, y=20, mode="Blend", opacity=1.0)
}

function modAddon(clip Video) {
a
b
return(Video)
}

