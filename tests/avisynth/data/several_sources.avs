SetMemoryMax(256)
i1 = DirectshowSource("@DIR@/b.mp4").ResampleAudio(44100).Turn180()
i2 = DirectshowSource("@DIR@/c.mp4").ResampleAudio(44100).ConvertToChannel(i1).Lanczos4Resize(i1.Width, i1.Height).Turn180()
last = i1+i2
return last

@FIXED@
