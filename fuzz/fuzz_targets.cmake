# The fuzz targets: name, source, seed folder below fuzz/corpus and the
# libraries it needs. Read by fuzz/CMakeLists.txt (which builds them) and by
# cmake/VyxFuzz.cmake (which gives each a CTest entry).

# Subtitle readers by input extension, each written to one output format.
set(VYX_SUBTITLE_FUZZ_PAIRS
  txt:srt srt:ass ssa:srt ass:srt lrc:srt ksc:lrc krc:srt smi:srt snc:srt qly:srt stl:srt vsf:srt dks:srt stxt:srt)

set(VYX_FUZZ_TARGETS)
foreach(pair ${VYX_SUBTITLE_FUZZ_PAIRS})
  string(REPLACE ":" ";" parts ${pair})
  list(GET parts 0 in)
  list(APPEND VYX_FUZZ_TARGETS fuzz_subtitle_${in})
endforeach()
list(APPEND VYX_FUZZ_TARGETS fuzz_ini fuzz_settings fuzz_tool_package fuzz_console_parser
  fuzz_ffmpeg_output fuzz_ffmpeg_command fuzz_mencoder_arguments fuzz_profile_reader fuzz_preset_reader)
