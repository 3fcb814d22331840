// Finding a file's stream parameters, as avformat_find_stream_info does,
// with each stream's decoder on one thread.
#pragma once

struct AVFormatContext;

namespace vyx::platform::media {

// avformat_find_stream_info(ic, …) with the option "threads" = 1 for every
// stream: the few pictures it decodes gain nothing from more threads, and
// each thread's context of a 720p H.264 decoder is megabytes to allocate and
// clear, most of the reading's time. The same parameters are found.
int FindStreamInfo(AVFormatContext* ic);

}  // namespace vyx::platform::media
