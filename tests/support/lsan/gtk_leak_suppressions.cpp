// GTK, GLib, D-Bus and fontconfig keep caches until exit; only those are not
// leaks of ours. Compiled into every test program (tests/CMakeLists.txt).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libgtk-3\nleak:libgdk-3\nleak:libglib-2.0\nleak:libgobject-2.0\nleak:libgio-2.0\n"
           "leak:libfontconfig\nleak:libpango\nleak:libcairo\nleak:libharfbuzz\nleak:libX11\nleak:libatk\n"
           "leak:libdbus\n";
}
