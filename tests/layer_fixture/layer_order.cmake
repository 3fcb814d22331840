# Four libraries as they once stood: the controls' common folder below the engine.
set(VYX_LAYER_ORDER draw subtitles controls_common engine)
set(VYX_LAYER_draw_DIRS platform/draw)
set(VYX_LAYER_subtitles_DIRS engine/subtitles)
set(VYX_LAYER_controls_common_DIRS controls/common)
set(VYX_LAYER_engine_DIRS engine)
set(VYX_LAYER_engine_EXCLUDE_DIRS engine/subtitles)
