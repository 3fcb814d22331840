SetMemoryMax(256)

DirectshowSource("@DIR@/a.mp4")
BackMusic()
return last

@FIXED@
function BackMusic(clip a){
b = DirectShowSource("@DIR@/music.mp3").ResampleAudio(a.Audiorate).ConvertToChannel(a)
MixAudio(a, b, 0.00, 1.00)
}

