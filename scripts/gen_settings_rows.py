#!/usr/bin/env python3
"""Generates the row table of the settings list from Markdown tables of rows.

Regenerate with:
    python3 scripts/gen_settings_rows.py <Markdown file with "…: Settings rows: …" headings> \
        [app/catalogue] [panels/settings]

Keys, captions, editors, defaults, literal value lists and units are taken
from the tables and their notes exactly as they stand; a caption or list
word that the UI text catalogue holds is written as its catalogue entry. Only
what the tables describe in words is named here: the conditions, the value
lists and file filters that the program builds, and the computed defaults. The
script stops on anything it cannot place, so a change of the tables cannot
slip past it.
"""
import re
import sys

EDITORS = {"header": "Header", "text": "Text", "list": "List", "colour": "Colour", "file": "File",
           "font": "Font", "command": "Command", "font name": "FontName"}

# "Shown when" phrases (the text before the first ";") and their predicates.
CONDITIONS = {
    "always": "Always",
    "not in `HandsetVariant`": "NotHandset",
    "with `VideoFeatures`": "VideoFeatures",
    "with `VideoFeatures`, and not in `HandsetVariant`": "VideoFeaturesNotHandset",
    "with `AcceptSubtitleFiles`": "AcceptSubtitleFiles",
    "only in `SegmentVariant`, `MainVariant`, `HandsetVariant`, `TailoredVariant`, `AudioOnlyVariant`, "
    "`RealMediaVariant`, `KaraokeVariant`, `CompactVariant` and `TrimVariant`": "SourceFormatVariants",
    "only in `SegmentVariant`, `MainVariant`, `TailoredVariant`, `AudioOnlyVariant` and `TrimVariant` "
    "(condition J)": "JoinVariants",
    "condition J": "JoinVariants",
    "only in `MainVariant` and `TailoredVariant`": "MainOrTailored",
    'only when the stored `Twopass` is "是" (note 11)': "TwopassOn",
    "A": "AviSynthOn",
    "A and K": "AviSynthOnNotKaraoke",
    "note 1": "AnyMediaFiles",
    "note 2": "VideoOrAudioFiles",
    "only when `AcceptImageFiles` is on": "AcceptImageFiles",
    "only in `SegmentVariant`, `MainVariant` and `TailoredVariant`": "ShowTipVariants",
    "only in `SegmentVariant`, `MainVariant`, `HandsetVariant`, `BackdropVariant`, `RealMediaVariant`, "
    "`KaraokeVariant`, `CompactVariant` and `ThumbnailVariant`": "CheckMediaInfoVariants",
}
# Rows whose phrase alone does not tell their condition.
KEY_CONDITIONS = {
    "ShowSetting": "CommonSettingsOffered",
    "StatusRefreshInterval": "VideoOrAudioFeatures",
    "MaxThreads": "VideoOrAudioFeatures",
    "Log": "VideoOrAudioFeatures",
    "ShowStatus": "VideoOrAudioFeatures",
}

# Value lists that the program builds (by row key), optionally followed by a
# literal tail taken from the row's note.
NAMED_LISTS = {
    "KTVSubtitleSpeed": "Speed",
    "VideoCodec": "OutputModeVideoCodecs",
    "VideoSize": "FrameSizes",
    "VideoBitrate": "VideoBitrates",
    "VideoFrame": "FrameRates",
    "VideoAspect": "Aspects",
    "VideoPadBorder": "PadBorderAspects",
    "AudioCodec": "AudioCodecs",
    "AudioBitrate": "AudioBitrates",
    "AudioSample": "SampleRates",
    "AudioVolume": "Volumes",
    "SubtitleCodec": "SubtitleCodecs",
    "ImageSize": "FrameSizes",
    "VideoCropTop": "CropPad", "VideoCropBottom": "CropPad", "VideoCropLeft": "CropPad",
    "VideoCropRight": "CropPad", "VideoPadTop": "CropPad", "VideoPadBottom": "CropPad",
    "VideoPadLeft": "CropPad", "VideoPadRight": "CropPad",
    "FileSuffix": "Containers",
}
# Literal lists spelled out below a table: (where, how many quoted texts).
# where is a note number, or the name of a bullet line; 0 texts takes the first
# quoted text, N > 0 joins the first N quoted texts with "|".
NOTE_LISTS = {
    "ImageSize": ("note 1 followed by", 0),
    "ImageQuality": ("note 2", 0),
    "VistrelThumbMatrix": ("note 4", 0),
    "VistrelThumbSpacing": ("note 5", 0),
    "VistrelMaxWidth": ("note 6", 0),
    "VistrelFinished": ("note 8", 5),
    "SplitMode": ("note 10", 2),
    "AVSLogoTextAlign": ("alignment list", 0),
    "AVSInsertImagePosition": ("percent list from 0%", 0),
    "AVSInsertVideoPosition": ("percent list from 0%", 0),
    "AVSInsertImageTime": ("seconds list", 0),
    "AVSAudioReplaceVolume": ("percent list from 10%", 0),
    "Aspect": ("note 3", 3),
    "SubtitleTimeOffset": ("note 4", 0),
    "TimeJumpValue": ("note 5", 0),
    "PlayerRepeat": ("note 6", 2),
    "ImageTransEffects": ("note 7 in this order:", 0),
    "ShowSetting": ("note 10", 2),
    "StatusRefreshInterval": ("note 12", 0),
    "MaxThreads": ("note 14", 0),
}
FILTERS = {
    "KTVMusicFileName": "Media",
    "KTVSubtitleFileName": "Subtitles",
    "AVSOverallSubtitle": "Subtitles",
    "AVSLogoImageFileName": "Pictures",
    "AVSInsertImageFileName": "Pictures",
    "AVSInsertVideoFileName": "VideoPatterns",
    "AVSAudioReplaceFileName": "Audio",
}
# Defaults the program computes; a literal here replaces a default that the
# table leaves to the program (no contact address is shipped).
COMPUTED_DEFAULTS = {
    "VistrelCommentString": "FooterText",
    "InfoCopyright": "DisplayName",
    "AVSLogoTextString": "DisplayName",
    "MaxThreads": "ProcessorCount",
    "CreateShortcut1": "DesktopShortcut",
    "CreateShortcut2": "SendToShortcut",
}
NEUTRAL_DEFAULTS = {"InfoAuthor": ""}
COMPUTED_UNITS = {"InitialNewSetting": "NewBuildWarning"}


def unquote(cell):
    return re.findall(r'"((?:[^"\\]|\\.)*)"', cell)


def unescape(text):
    return text.replace("\\|", "|")


def read_catalogue(folder):
    names = re.findall(r"^    (\w+),", open(f"{folder}/ui_text_ids.inc", encoding="utf-8").read(), re.M)
    texts = []
    for m in re.finditer(r'^    "(.*)",$', open(f"{folder}/ui_text_table.inc", encoding="utf-8").read(), re.M):
        texts.append(m.group(1).replace("\\r", "\r").replace("\\n", "\n").replace('\\"', '"').replace("\\\\", "\\"))
    if len(names) != len(texts):
        sys.exit("catalogue names and texts differ in number")
    found = {}
    for name, text in zip(names, texts):
        found.setdefault(text, name)
    return found


def row_blocks(src):
    """The text below each "Settings rows" heading, up to the next top-level heading."""
    heads = list(re.finditer(r"^# [^\n]*: Settings rows: [^\n]*$", src, re.M))
    if not heads:
        sys.exit('no "Settings rows" heading in the file')
    out = []
    for h in heads:
        end = re.compile(r"^# ", re.M).search(src, h.end())
        out.append(src[h.start():end.start() if end else len(src)])
    return out


def split_cells(line):
    cells, cur, i = [], "", 1
    while i < len(line):
        c = line[i]
        if c == "\\" and i + 1 < len(line) and line[i + 1] == "|":
            cur += "\\|"
            i += 2
            continue
        if c == "|":
            cells.append(cur.strip())
            cur = ""
        else:
            cur += c
        i += 1
    return cells


def tables(block):
    """(group number, rows as column dicts, text after the table) for each row table."""
    lines = block.split("\n")
    out, group = [], None
    i = 0
    while i < len(lines):
        m = re.match(r"(?:Rows of )?[Gg]roup (\d+)", lines[i])
        if m:
            group = int(m.group(1))
        if lines[i].startswith("|") and "| Key | Caption | Editor |" in lines[i]:
            head = [c for c in split_cells(lines[i])]
            i += 2
            rows = []
            while i < len(lines) and lines[i].startswith("|"):
                rows.append(dict(zip(head, split_cells(lines[i]))))
                i += 1
            if group is None:
                sys.exit("a row table without a group")
            out.append((group, rows, "\n".join(lines[i:])))
            group = None
            continue
        i += 1
    return out


def note_list(after, where, count):
    if where.startswith("note "):
        num, _, lead = where[5:].partition(" ")
        m = re.search(rf"^{num}\. (.*)$", after, re.M)
    else:
        m = re.search(rf"^- {re.escape(where)}: (.*)$", after, re.M)
        lead = ""
    if not m:
        sys.exit(f"no {where} below the table")
    text = m.group(1)
    if lead:
        if lead not in text:
            sys.exit(f"{where}: no '{lead}'")
        text = text[text.index(lead) + len(lead):]
    quoted = unquote(text)
    if not quoted:
        sys.exit(f"{where}: no quoted list")
    return quoted[0] if count == 0 else "|".join(quoted[:count])


def c_literal(text):
    return '"' + text.replace("\\", "\\\\").replace('"', '\\"') + '"'


class Emitter:
    def __init__(self, catalogue):
        self.catalogue = catalogue
        self.lists = {}

    def word(self, text):
        name = self.catalogue.get(text)
        return f"W(UiTextId::{name})" if name else f"L({c_literal(text)})"

    def caption(self, text):
        # Catalogue entries only for words; empty text stays literal.
        return self.word(text) if text else 'L("")'

    def choices(self, text):
        """A list as pieces: catalogue words alone, runs of other entries joined."""
        if text is None:
            return "{}"
        pieces, run = [], None
        for entry in text.split("|"):
            name = self.catalogue.get(entry) if entry else None
            if name:
                if run is not None:
                    pieces.append(f"L({c_literal(run)})")
                    run = None
                pieces.append(f"W(UiTextId::{name})")
            else:
                run = entry if run is None else run + "|" + entry
        if run is not None:
            pieces.append(f"L({c_literal(run)})")
        body = ", ".join(pieces)
        if body not in self.lists:
            self.lists[body] = f"kChoices{len(self.lists)}"
        return self.lists[body]


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: gen_settings_rows.py ROWS.md [CATALOGUE_DIR] [OUTDIR]")
    catdir = sys.argv[2] if len(sys.argv) > 2 else "app/catalogue"
    outdir = sys.argv[3] if len(sys.argv) > 3 else "panels/settings"
    src = open(sys.argv[1], encoding="utf-8").read()
    em = Emitter(read_catalogue(catdir))
    used = {"NAMED_LISTS": set(), "NOTE_LISTS": set(), "FILTERS": set(), "COMPUTED_DEFAULTS": set(),
            "KEY_CONDITIONS": set()}
    rows, groups = [], []
    for block in row_blocks(src):
        for group, table, after in tables(block):
            groups.append(group)
            for r in table:
                key_cell = r["Key"]
                header = key_cell.startswith("(header)")
                key = "" if header else key_cell.strip("`")
                caption = unquote(r["Caption"])
                if len(caption) < 1:
                    sys.exit(f"group {group}: row {key} without caption")
                caption = caption[0]
                editor = EDITORS.get(r["Editor"])
                if editor is None:
                    sys.exit(f"{key}: editor '{r['Editor']}'")
                shown = r["Shown when / notes"]
                phrase = shown.split(";")[0].strip()
                if phrase.startswith("always"):
                    phrase = "always"
                cond = KEY_CONDITIONS.get(key)
                if cond:
                    used["KEY_CONDITIONS"].add(key)
                else:
                    cond = CONDITIONS.get(phrase)
                if cond is None:
                    sys.exit(f"{key or caption}: no condition for '{phrase}'")
                file_clear = "`FileClear` True" in shown

                default, default_from = 'L("")', "None"
                dq = unquote(r["Default"])
                if key in COMPUTED_DEFAULTS:
                    default_from = COMPUTED_DEFAULTS[key]
                    used["COMPUTED_DEFAULTS"].add(key)
                elif key in NEUTRAL_DEFAULTS:
                    default = em.caption(NEUTRAL_DEFAULTS[key])
                elif header:
                    pass
                elif dq and r["Default"].startswith('"'):
                    default = em.caption(unescape(dq[0]))
                else:
                    sys.exit(f"{key}: default '{r['Default']}'")

                allowed = r["Allowed values"]
                named, literal, filt = "None", None, "None"
                if key in FILTERS:
                    filt = FILTERS[key]
                    used["FILTERS"].add(key)
                elif key in NAMED_LISTS or key in NOTE_LISTS:
                    if key in NAMED_LISTS:
                        named = NAMED_LISTS[key]
                        used["NAMED_LISTS"].add(key)
                    if key in NOTE_LISTS:
                        literal = note_list(after, *NOTE_LISTS[key])
                        used["NOTE_LISTS"].add(key)
                elif allowed == "yes/no":
                    literal = "否|是"
                elif allowed.startswith('"'):
                    literal = unescape(unquote(allowed)[0])
                elif allowed not in ("", "–", "—"):
                    sys.exit(f"{key}: allowed values '{allowed}'")

                unit, unit_from = 'L("")', "None"
                uq = unquote(r["Unit"])
                if key in COMPUTED_UNITS:
                    unit_from = COMPUTED_UNITS[key]
                elif uq:
                    unit = f"L({c_literal(uq[0])})"
                elif r["Unit"] not in ("", "–", "—"):
                    sys.exit(f"{key}: unit '{r['Unit']}'")

                rows.append(f"    {{{group}, {c_literal(key)}, {em.caption(caption)}, Editor::{editor}, {default}, "
                            f"DefaultFrom::{default_from}, ListFrom::{named}, {em.choices(literal)}, {unit}, "
                            f"UnitFrom::{unit_from}, FilterFrom::{filt}, {'true' if file_clear else 'false'}, "
                            f"Condition::{cond}}},")
    for table, keys in used.items():
        missing = set(globals()[table]) - keys
        if missing:
            sys.exit(f"{table}: no row for {sorted(missing)}")
    banner = "// Generated by scripts/gen_settings_rows.py; do not edit by hand.\n"
    with open(f"{outdir}/settings_rows.inc", "w", encoding="utf-8") as f:
        f.write(banner)
        for body, name in em.lists.items():
            f.write(f"inline constexpr TextRef {name}[] = {{{body}}};\n")
        f.write("// group, key, caption, editor, default, computed default, built list, list (after it), unit,\n"
                "// computed unit, file filter, FileClear, condition\n")
        f.write("inline constexpr RowSpec kRowSpecs[] = {\n" + "\n".join(rows) + "\n};\n")
    print(f"{len(rows)} rows of {len(groups)} groups written to {outdir}/settings_rows.inc")


if __name__ == "__main__":
    main()
