/*
 * Gives the program its own definitions of the libav and libswscale functions it calls, each
 * passing the call on to a library loaded at run time. One table lists the functions with their
 * return type, parameters and arguments, and is expanded three times: into an enum, a list of
 * names and the forwarding definitions, so the three cannot drift apart. The forwarders,
 * LoadMediaLibraries and MediaLibraryProblem share one loader object, made at its first use.
 * MediaLibrariesLoadedAhead starts the same load early on a thread of its own and waits for it
 * when destroyed.
 */
#include "platform/media/media_libraries.h"

extern "C" {
#include <libavcodec/avcodec.h>
#include <libavformat/avformat.h>
#include <libavutil/buffer.h>
#include <libavutil/dict.h>
#include <libavutil/display.h>
#include <libavutil/error.h>
#include <libavutil/imgutils.h>
#include <libavutil/log.h>
#include <libavutil/pixdesc.h>
#include <libswscale/swscale.h>
}

#include <sys/resource.h>
#include <unistd.h>

#include <cerrno>
#include <cstdarg>
#include <cstdlib>
#include <system_error>
#include <utility>

#include "platform/system/late_library.h"

namespace vyx::platform::media {

// Every function of the libraries that the program calls: name, return, arguments.
// (av_log, which takes a variable list, is passed on through av_vlog.)
#define VYX_MEDIA_FUNCTIONS(X)                                                                                      \
    X(av_buffer_create, AVBufferRef*,                                                                              \
      (uint8_t * data, size_t size, void (*free)(void* opaque, uint8_t* data), void* opaque, int flags),           \
      (data, size, free, opaque, flags))                                                                           \
    X(av_buffer_pool_get, AVBufferRef*, (AVBufferPool * pool), (pool))                                             \
    X(av_buffer_pool_init2, AVBufferPool*,                                                                         \
      (size_t size, void* opaque, AVBufferRef * (*alloc)(void* opaque, size_t size), void (*pool_free)(void* opaque)), \
      (size, opaque, alloc, pool_free))                                                                            \
    X(av_buffer_pool_uninit, void, (AVBufferPool * *pool), (pool))                                                 \
    X(av_buffer_unref, void, (AVBufferRef * *buf), (buf))                                                          \
    X(av_demuxer_iterate, const AVInputFormat*, (void** opaque), (opaque))                                         \
    X(av_dict_free, void, (AVDictionary * *m), (m))                                                                \
    X(av_dict_set, int, (AVDictionary * *pm, const char* key, const char* value, int flags),                      \
      (pm, key, value, flags))                                                                                     \
    X(av_display_rotation_get, double, (const int32_t matrix[9]), (matrix))                                        \
    X(av_dump_format, void, (AVFormatContext * ic, int index, const char* url, int is_output),                    \
      (ic, index, url, is_output))                                                                                 \
    X(av_find_best_stream, int,                                                                                    \
      (AVFormatContext * ic, enum AVMediaType type, int wanted, int related, const AVCodec** decoder, int flags),  \
      (ic, type, wanted, related, decoder, flags))                                                                 \
    X(av_frame_alloc, AVFrame*, (void), ())                                                                        \
    X(av_frame_free, void, (AVFrame * *frame), (frame))                                                            \
    X(av_frame_move_ref, void, (AVFrame * dst, AVFrame* src), (dst, src))                                          \
    X(av_frame_unref, void, (AVFrame * frame), (frame))                                                            \
    X(av_guess_format, const AVOutputFormat*, (const char* short_name, const char* filename, const char* mime),   \
      (short_name, filename, mime))                                                                                \
    X(av_image_fill_linesizes, int, (int linesizes[4], enum AVPixelFormat pix_fmt, int width),                    \
      (linesizes, pix_fmt, width))                                                                                 \
    X(av_image_fill_plane_sizes, int,                                                                              \
      (size_t size[4], enum AVPixelFormat pix_fmt, int height, const ptrdiff_t linesizes[4]),                     \
      (size, pix_fmt, height, linesizes))                                                                          \
    X(av_vlog, void, (void* avcl, int level, const char* fmt, va_list vl), (avcl, level, fmt, vl))                \
    X(av_log_default_callback, void, (void* avcl, int level, const char* fmt, va_list vl), (avcl, level, fmt, vl)) \
    X(av_log_format_line2, int,                                                                                    \
      (void* ptr, int level, const char* fmt, va_list vl, char* line, int line_size, int* print_prefix),          \
      (ptr, level, fmt, vl, line, line_size, print_prefix))                                                        \
    X(av_log_set_callback, void, (void (*callback)(void*, int, const char*, va_list)), (callback))                 \
    X(av_log_set_level, void, (int level), (level))                                                                \
    X(av_match_ext, int, (const char* filename, const char* extensions), (filename, extensions))                   \
    X(av_match_name, int, (const char* name, const char* names), (name, names))                                    \
    X(av_packet_alloc, AVPacket*, (void), ())                                                                      \
    X(av_packet_free, void, (AVPacket * *pkt), (pkt))                                                              \
    X(av_packet_move_ref, void, (AVPacket * dst, AVPacket* src), (dst, src))                                       \
    X(av_packet_unref, void, (AVPacket * pkt), (pkt))                                                              \
    X(av_pix_fmt_desc_get, const AVPixFmtDescriptor*, (enum AVPixelFormat pix_fmt), (pix_fmt))                     \
    X(av_read_frame, int, (AVFormatContext * s, AVPacket* pkt), (s, pkt))                                          \
    X(av_seek_frame, int, (AVFormatContext * s, int stream_index, int64_t timestamp, int flags),                   \
      (s, stream_index, timestamp, flags))                                                                         \
    X(av_stream_get_side_data, uint8_t*, (const AVStream* stream, enum AVPacketSideDataType type, size_t* size),  \
      (stream, type, size))                                                                                        \
    X(av_strerror, int, (int errnum, char* errbuf, size_t errbuf_size), (errnum, errbuf, errbuf_size))             \
    X(avcodec_align_dimensions2, void,                                                                             \
      (AVCodecContext * s, int* width, int* height, int linesize_align[AV_NUM_DATA_POINTERS]),                    \
      (s, width, height, linesize_align))                                                                          \
    X(avcodec_alloc_context3, AVCodecContext*, (const AVCodec* codec), (codec))                                    \
    X(avcodec_default_get_buffer2, int, (AVCodecContext * s, AVFrame* frame, int flags), (s, frame, flags))        \
    X(avcodec_find_decoder, const AVCodec*, (enum AVCodecID id), (id))                                             \
    X(avcodec_flush_buffers, void, (AVCodecContext * avctx), (avctx))                                              \
    X(avcodec_free_context, void, (AVCodecContext * *avctx), (avctx))                                              \
    X(avcodec_get_name, const char*, (enum AVCodecID id), (id))                                                    \
    X(avcodec_open2, int, (AVCodecContext * avctx, const AVCodec* codec, AVDictionary** options),                 \
      (avctx, codec, options))                                                                                     \
    X(avcodec_parameters_alloc, AVCodecParameters*, (void), ())                                                    \
    X(avcodec_parameters_copy, int, (AVCodecParameters * dst, const AVCodecParameters* src), (dst, src))           \
    X(avcodec_parameters_free, void, (AVCodecParameters * *par), (par))                                            \
    X(avcodec_parameters_to_context, int, (AVCodecContext * codec, const AVCodecParameters* par), (codec, par))    \
    X(avcodec_receive_frame, int, (AVCodecContext * avctx, AVFrame* frame), (avctx, frame))                        \
    X(avcodec_send_packet, int, (AVCodecContext * avctx, const AVPacket* avpkt), (avctx, avpkt))                   \
    X(avformat_alloc_context, AVFormatContext*, (void), ())                                                        \
    X(avformat_close_input, void, (AVFormatContext * *s), (s))                                                     \
    X(avformat_find_stream_info, int, (AVFormatContext * ic, AVDictionary** options), (ic, options))               \
    X(avformat_index_get_entries_count, int, (const AVStream* st), (st))                                           \
    X(avformat_index_get_entry, const AVIndexEntry*, (AVStream * st, int idx), (st, idx))                          \
    X(avformat_index_get_entry_from_timestamp, const AVIndexEntry*,                                                \
      (AVStream * st, int64_t wanted_timestamp, int flags), (st, wanted_timestamp, flags))                         \
    X(avformat_open_input, int,                                                                                    \
      (AVFormatContext * *ps, const char* url, const AVInputFormat* fmt, AVDictionary** options),                 \
      (ps, url, fmt, options))                                                                                     \
    X(avformat_version, unsigned, (void), ())                                                                      \
    X(sws_freeContext, void, (struct SwsContext * context), (context))                                             \
    X(sws_getCachedContext, struct SwsContext*,                                                                    \
      (struct SwsContext * context, int srcW, int srcH, enum AVPixelFormat srcFormat, int dstW, int dstH,          \
       enum AVPixelFormat dstFormat, int flags, SwsFilter* srcFilter, SwsFilter* dstFilter, const double* param),  \
      (context, srcW, srcH, srcFormat, dstW, dstH, dstFormat, flags, srcFilter, dstFilter, param))                 \
    X(sws_scale, int,                                                                                              \
      (struct SwsContext * c, const uint8_t* const srcSlice[], const int srcStride[], int srcSliceY,               \
       int srcSliceH, uint8_t* const dst[], const int dstStride[]),                                                \
      (c, srcSlice, srcStride, srcSliceY, srcSliceH, dst, dstStride))

namespace media_libraries {

// The # operator takes its argument as written, without expanding it. Used directly on
// LIBAVUTIL_VERSION_MAJOR this would give that name as text instead of the number, so version
// macros have to come in through VYX_SONAME.
#define VYX_STRING(x) #x
// Here `major` is not an operand of #, so it is expanded before VYX_STRING sees it. With a major
// version of 59, "avformat" gives "lib" "avformat" ".so." "59", which the compiler joins to
// "libavformat.so.59". The version macro must expand to a plain number, since an expression would
// end up in the file name as text.
#define VYX_SONAME(lib, major) "lib" lib ".so." VYX_STRING(major)

// Made from the same table as the list of names handed to LateLibraries below, and so in the same
// order. Add, remove or move functions only in the table: an enumerator or a name written by hand
// in one place would break the match between the two.
enum class Function { VYX_MEDIA_FUNCTIONS(VYX_LATE_INDEX) };

// The one loader object for all the forwarders. Being a static inside a function, it is made when
// first asked for, even if that is during the start-up of another source file, and the language
// lets just one thread make it while others wait.
system::LateLibraries& Libraries() {
    // Allocated and never deleted on purpose of lifetime: destructors of other statics, or threads
    // still running at exit, may call a libav function late, and the forwarder then still finds
    // its object. MediaLibraryNames is passed as a function, not as a finished list.
    static auto* libraries = new system::LateLibraries(MediaLibraryNames, {VYX_MEDIA_FUNCTIONS(VYX_LATE_NAME)});
    return *libraries;
}

}  // namespace media_libraries

// The major versions come from the headers this file is compiled with. That matters because the
// program reads fields of libav's structures directly, such as nb_streams or codecpar, and their
// layout is only kept within a major version.
std::vector<std::string> MediaLibraryNames() {
    // The order follows the libraries' dependencies: avutil first, as the other three need it, and
    // avformat last, as it needs avcodec as well. A library added here belongs after those it
    // depends on.
    return system::LibraryNames(
        "VYX_MEDIA_LIBRARIES",
        {VYX_SONAME("avutil", LIBAVUTIL_VERSION_MAJOR), VYX_SONAME("swscale", LIBSWSCALE_VERSION_MAJOR),
         VYX_SONAME("avcodec", LIBAVCODEC_VERSION_MAJOR), VYX_SONAME("avformat", LIBAVFORMAT_VERSION_MAJOR)});
}

// Callers ask this before a piece of media work to tell missing libraries from a file that cannot
// be read: DescribeMediaFile and ReadMediaFile return nothing at once on false, without starting a
// thread to wait for.
bool LoadMediaLibraries() { return media_libraries::Libraries().Load(); }

// Returns without waiting for the load. Another thread may call a media function meanwhile, so
// this relies on Load() accepting callers from several threads.
MediaLibrariesLoadedAhead::MediaLibrariesLoadedAhead() {
    // std::thread throws std::system_error when the system gives no thread; loader_ then stays
    // empty, which the destructor allows for. The catch covers only the starting of the thread,
    // not what runs inside it.
    try {
        // The lambda captures nothing, so it does not depend on this object. On Linux a nice value
        // belongs to a single thread, which is why the thread id is passed: the process id would
        // slow the main thread instead. 10 is a lower priority than the usual 0, and if the call
        // fails the load simply runs at the normal one.
        loader_ = std::thread([] {
            // Behind the window's own thread: it only saves a later wait.
            ::setpriority(PRIO_PROCESS, static_cast<id_t>(::gettid()), 10);
            // The result is dropped here, as nobody waits for it; code that needs the libraries
            // calls LoadMediaLibraries itself and gets the answer there.
            LoadMediaLibraries();
        });
    } catch (const std::system_error&) {
        // No thread: the first read loads them, as without this.
    }
}

// Destroying a std::thread that is still joinable ends the program, so the join is required. It
// can block until the load is finished, which makes the lifetime of this object matter: one
// destroyed right after its construction saves no waiting.
MediaLibrariesLoadedAhead::~MediaLibrariesLoadedAhead() {
    if (loader_.joinable()) loader_.join();
}

// Asks the same object that LoadMediaLibraries and the forwarders use, so the text concerns their
// load and not a separate attempt.
std::string MediaLibraryProblem() { return media_libraries::Libraries().Problem(); }

#undef VYX_SONAME
#undef VYX_STRING

}  // namespace vyx::platform::media

// The libraries' functions as the program calls them, each passed on to the
// loaded library; without it they answer as a failed call would.
extern "C" {
// Fills in what is the same for every function, leaving the table's four columns. The names are
// fully qualified because the expansion stands outside the namespace. AVERROR(ENOSYS) is negative
// (-38 on Linux), so the usual tests work without the libraries: `avformat_open_input(...) < 0`
// takes the error path, and a loop on `av_read_frame(...) >= 0` ends at once.
#define VYX_FORWARD(fn, ret, params, args)                                                                 \
    VYX_LATE_FORWARD(vyx::platform::media::media_libraries::Libraries(), vyx::platform::media::media_libraries::Function, \
                     AVERROR(ENOSYS), fn, ret, params, args)
// One definition for each row, with C linkage and the name the headers declare. Since those
// headers are included above, a row whose return type or parameters differ from the declaration
// does not compile. A library function newly used by the program needs a row of its own.
VYX_MEDIA_FUNCTIONS(VYX_FORWARD)
#undef VYX_FORWARD

void av_log(void* avcl, int level, const char* fmt, ...) {
    // The arguments after `fmt` cannot be handed on to another function taking "...", only as a
    // va_list, hence no row in the table. Through av_vlog the line reaches the callback in place:
    // the "%s: %s\n" error that DescribeNow logs arrives in Capture this way and becomes part of
    // the description.
    va_list vl;
    va_start(vl, fmt);
    av_vlog(avcl, level, fmt, vl);
    // Must follow the call, in the same function as va_start. After av_vlog has read from `vl` its
    // state is unspecified, so a second use would need a va_copy made beforehand.
    va_end(vl);
}
}
