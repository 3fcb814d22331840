/*
 * Runs libavformat's stream probing with one option dictionary per stream that limits its decoder
 * to one thread.
 */
#include "platform/media/stream_info.h"

extern "C" {
#include <libavformat/avformat.h>
#include <libavutil/dict.h>
}

#include <vector>

namespace vyx::platform::media {

int FindStreamInfo(AVFormatContext* ic) {
    std::vector<AVDictionary*> options(ic->nb_streams, nullptr);
    for (AVDictionary*& o : options) av_dict_set(&o, "threads", "1", 0);
    const int r = avformat_find_stream_info(ic, options.empty() ? nullptr : options.data());
    // The caller still owns the dictionaries, so they are freed on failure too.
    for (AVDictionary*& o : options) av_dict_free(&o);
    return r;
}

}  // namespace vyx::platform::media
