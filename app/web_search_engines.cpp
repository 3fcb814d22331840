// The search services the program knows: address before and after the query.
#include "app/web_search.h"

#include <array>

namespace modMain {
namespace {

// An address is prefix, encoded query and suffix joined in that order. The views refer to string
// literals, which live as long as the program, so nothing here owns memory.
struct SearchEngine {
    std::string_view name;
    // Goes into the address unencoded, so it must already be valid URL text, and it ends in "=" so
    // that the query becomes that parameter's value.
    std::string_view prefix;
    // Empty, or further parameters starting with "&", which ends the query's value.
    std::string_view suffix;
};

// The size must equal the number of rows: an extra row does not compile, while a larger size would
// leave entries with empty names that an empty engine name would match. Names must also differ,
// since the lookup stops at the first match.
constexpr std::array<SearchEngine, 31> kEngines{{
    {"Google", "https://www.google.com/search?q=", ""},
    {"Google China", "https://www.google.com/search?hl=zh-CN&q=", ""},
    {"Google Video", "https://video.google.com/videosearch?q=", ""},
    {"BaiDu", "https://www.baidu.com/s?wd=", ""},
    {"gougou", "http://www.gougou.com/search?search=", ""},
    {"YouTube", "https://www.youtube.com/results?search_type=search_videos&search_query=", ""},
    {"Yahoo!", "https://search.yahoo.com/bin/search?p=", ""},
    {"Altavista", "http://www.altavista.com/web/results?itag=ody&q=", "&kl=XX&pg=q&Translate=on"},
    {"HotBot", "http://www.hotbot.com/?MT=", "&SM=MC&DV=0&LG=any&DC=10&DE=2&AM1=MC"},
    {"About.com", "http://home.about.com/fullsearch.htm?terms=", "&PM=59_0100_S&Action.x=5&Action.y=16"},
    {"DogPile", "http://www.dogpile.com/texis/search?q=", "&geo=no&fs=web"},
    {"DejaNews", "https://groups.google.com/groups?q=",
     "&hl=en&lr=&safe=off&btnG=Google+Search&site=groups"},
    {"LookSmart", "http://www.looksmart.com/r_search?look=&pin=204136x3b6c1f0e2d8a4975c01&key=", ""},
    {"Kanoodle", "http://www.kanoodle.com/cgi-bin/return.cgi?query=",
     "&submitButtonName=Search&result_engine=kanoodle"},
    {"NBCi", "http://www.nbci.com/search/directory/results/1,61,-0,00.html?tag=fd.srch.bar&keyword=", ""},
    {"Northern Light", "http://www.northernlight.com/nlquery.fcg?cb=0&qr=", "&search.x=38&search.y=6"},
    {"MetaCrawler", "http://www.metacrawler.com/crawler?general=",
     "&method=0&redirect=web&rpp=20&hpe=10&region=0&timeout=0&sort=0&format=beta99&theme=classic&"
     "refer=mc-search"},
    {"WebCrawler", "http://search.excite.com/search.gw?lk=webcrawler&s=", ""},
    {"Search.com", "http://www.search.com/search?channel=1&tag=st.se.fd..sch&q=", ""},
    {"Excite", "http://search.excite.com/search.gw?c=web&search=", ""},
    {"Mp3Search.com", "http://www.mp3search.com/cgi-bin/sitesearch/sitesearch.cgi?action=search&keywords=",
     "&redirect=--------"},
    {"Mp3Board", "http://www.mp3board.com/search.smx?search=", "&type=0&x=70&y=16"},
    {"MusicSeek", "http://www.musicseek.net/search.phtml?query=", "&perpage=50&ftypes=.mp3&minrel=0"},
    {"MediaCrawler", "http://www.mediacrawler.com/cgi-bin/search.cgi?file=",
     "&filetype=audio&Show+results=Show+results"},
    {"Music.com", "http://www.music.com/search/index.jhtml;$sessionid$KQWDNRFHZLTXBVMAESGPCYJ?q=",
     "&submit.x=15&submit.y=15"},
    {"LycosMp3", "http://mp3.lycos.com/default.asp?QT=S&QW=", ""},
    {"B & N Music", "http://music.barnesandnoble.com/search/results.asp?qsrch=X&WRD=",
     "&userid=7QK2M9XD4T"},
    {"Astraweb Lyrics", "http://lyrics.astraweb.com:1800/?word=", ""},
    {"Download.com", "http://download.cnet.com/downloads/1,10150,0-10001-103-0-1-7,00.html?tag=srch&qt=",
     "&cn=&ca=10001"},
    {"Planet Source Code (VB)",
     "http://www.planet-source-code.com/vb/scripts/BrowseCategoryOrSearchResults.asp?txtCriteria=",
     "&blnWorldDropDownUsed=TRUE&txtMaxNumberOfEntriesPerPage=10&blnResetAllVariables=TRUE&lngWId=1&"
     "B1=Quick+Search&optSort=Alphabetical"},
    {"ZDNet", "http://www.zdnet.com/cgi-bin/texis/xlink/xlink/search.html?Uch=&Utype=D&Utext=", "&db=zd"},
}};

// Works byte by byte, so a multi-byte UTF-8 character becomes several escapes: "é" is the bytes C3
// A9 and comes out as "%C3%A9". An empty query gives an empty string.
std::string EncodeQuery(std::string_view query) {
    static constexpr char kHex[] = "0123456789ABCDEF";
    std::string out;
    out.reserve(query.size());
    for (const char ch : query) {
        // Plain char may be signed; a byte above 7F would then be negative and its shifted value
        // would index kHex out of bounds.
        const auto c = static_cast<unsigned char>(ch);
        if (c == ' ') {
            // A "+" typed in the query takes the escape branch and becomes "%2B", so it stays
            // distinct from a blank.
            out += '+';
        } else if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' ||
                   c == '_' || c == '.' || c == '~') {
            out += char(c);
        } else {
            out += '%';
            // High four bits first: "&" is 0x26, giving the digits 2 and 6, so "a&b" becomes
            // "a%26b" and cannot start a new parameter.
            out += kHex[c >> 4];
            out += kHex[c & 15];
        }
    }
    return out;
}

}  // namespace

// An empty query still yields an address, made of prefix and suffix alone.
std::optional<std::string> WebSearchAddress(std::string_view engineName, std::string_view query) {
    for (const auto& e : kEngines)
        if (e.name == engineName) {
            std::string address(e.prefix);
            address += EncodeQuery(query);
            address += e.suffix;
            return address;
        }
    return std::nullopt;
}

}  // namespace modMain
