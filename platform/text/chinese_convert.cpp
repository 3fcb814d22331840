/*
 * Converts Chinese text in both directions through two OpenCC handles, each opened on first use
 * and kept until the program ends. Whatever fails on the way, the caller gets the input back, so
 * only ChineseConversionAvailable reveals that a converter did not load.
 */
#include "platform/text/chinese_convert.h"

#include <mutex>
#include <opencc/opencc.h>

namespace vyx::platform::text {

namespace {

class OpenccConverter {
public:
    explicit OpenccConverter(const char* config) : od_(opencc_open(config)) {}
    ~OpenccConverter() {
        if (ok()) opencc_close(od_);
    }
    OpenccConverter(const OpenccConverter&) = delete;
    OpenccConverter& operator=(const OpenccConverter&) = delete;

    // opencc_open reports failure as -1 cast to the handle type, so a null test alone would miss
    // it.
    bool ok() const { return od_ != reinterpret_cast<opencc_t>(-1) && od_ != nullptr; }

    std::string Convert(std::string_view text) {
        if (!ok() || text.empty()) return std::string(text);
        // The callers share one handle per direction, so conversions on it run one at a time.
        std::lock_guard<std::mutex> lock(mutex_);
        char* r = opencc_convert_utf8(od_, text.data(), text.size());
        if (!r) return std::string(text);
        std::string out(r);
        opencc_convert_utf8_free(r);
        return out;
    }

private:
    opencc_t od_;
    std::mutex mutex_;
};

OpenccConverter& T2S() {
    static OpenccConverter c("t2s.json");
    return c;
}

OpenccConverter& S2T() {
    static OpenccConverter c("s2t.json");
    return c;
}

}  // namespace

std::string TraditionalToSimplified(std::string_view utf8) {
    try {
        return T2S().Convert(utf8);
    } catch (...) {
        return std::string(utf8);
    }
}

std::string SimplifiedToTraditional(std::string_view utf8) {
    try {
        return S2T().Convert(utf8);
    } catch (...) {
        return std::string(utf8);
    }
}

bool ChineseConversionAvailable() { return T2S().ok() && S2T().ok(); }

}  // namespace vyx::platform::text
