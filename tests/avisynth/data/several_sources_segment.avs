SetMemoryMax(256)
fr = DirectshowSource("@DIR@/b.mp4").Framerate
i0 = DirectshowSource("@DIR@/b.mp4").Trim(Int(fr * 1), Int(fr * 3)).ResampleAudio(48000)
fr = DirectshowSource("@DIR@/c.mp4").Framerate
i1 = DirectshowSource("@DIR@/c.mp4").Trim(Int(fr * 1), Int(fr * 3)).ResampleAudio(48000).ConvertToChannel(i0).Lanczos4Resize(i0.Width, i0.Height)
last = i0+i1
return last

@FIXED@
