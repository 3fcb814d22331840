#!/usr/bin/env python3
"""Generates the UI text catalogue tables from a Markdown file of text lists.

Regenerate with:
    python3 scripts/gen_catalogue.py <Markdown file with a "…: UI text catalogue" heading> app/catalogue

Texts that the lists lack but other Markdown files of the same folder quote
are listed in QUOTED_TEXTS; the script finds each of them quoted in one of
those files and appends them as a last group, so the ids of the listed texts
never move.

The texts are taken from the lists exactly as they stand (a text of
several pieces is joined with CR LF for "line break" and CR LF CR LF for "an
empty line"); only the entry names below are written here. The script stops
when the number of texts of a group and the number of names differ, so a
change of the lists cannot silently shift names onto other texts.
"""
import re
import sys

# Entry names, group by group, in the order the catalogue assigns the texts.
NAMES = [
    # Start-up and splash window
    "Welcome Initializing ToolsWord NewBuildSettingsReset CoreToolsMissing",
    # Task list and conversion run
    "AllFileFormats VideoFormats AudioFormats SubtitleFormats ImageFormats AllTasksDone "
    "AllTasksDoneCheckHelp TaskCancelled AddFilesFirst AddTasksFirst CutSettings StartingTask "
    "Status Cancelled ErrorOccurred AvsEnabled JoinFiles CancelAllProcessing HasBeenSet "
    "SeekingStartPoint MuxingSubtitleStream Producing CodecFrameSizesOnly CodecSampleRates11k22k44k "
    "CodecNoMonoAudio CodecMonoAudioOnly CodecSampleRate8000Only CodecAmrBitRatesOnly "
    "ValidMusicFileNeeded AviSynthUnavailable VSFilterUnavailable MusicVideoPicturesUnavailable "
    "ValidSegmentCountNeeded TwoPassNeedsConstantBitRate MoveFilesToOutputFolderAsk "
    "NoMoveToSourceFolder RmvbCutSettingsInvalid TaskLimitReached",
    # Main window load
    "Load Help AviSynthOptionalNote AboutMenu Stop PauseResume SecondsBack SecondsForward FrameBack "
    "FrameForward ToStart ToEnd SaveTaskList LoadTaskList Priority InitFailedDoubleClick FFmpegUpdate "
    "Layout AdjustPlaybackVolume AdjustPlaybackSpeed Schedule ToggleProgressBar ToggleCutBar "
    "TogglePlayBar ToggleFullPlayArea SubtitleEditing WindowScreenshot PriorityLow "
    "PriorityBelowNormal PriorityNormal PriorityAboveNormal PriorityHigh PriorityRealTime "
    "LookClassic LookModern LookFlat LookMetro WelcomeQuickStartNote CancelTasksBeforeExit Add Play "
    "OutputFolder SetStartTime SetEndTime SegmentCount Crop Open AddTask Settings ZoomOut ZoomIn "
    "MoveUp MoveDown Reload VideoScreenshot ClearTimePoints ClearPictureSettings List Compact Full",
    # Main window commands and control handlers
    "Task CancelRunningTaskAsk OpenFileFirst PlayMediaFirst CropUnsuitableClearAsk OpenWithSystemAsk "
    "FileMissing DoubleClickToPlay CreatingPreview ScreenshotSaved ScreenshotSaveFailed Resume "
    "ClearStreamSettings NotInDirectCutJoinMode SelectTaskFileFirst ClickToShow InvalidInputValue "
    "CheckSourceRemoveAsk ScreenshotVideoOnly PlayFileForMediaInfo F3WebSearchHint "
    "CloseMediaToOpenAsk RemoveItemAsk StreamSettingsRestored AddFiles AddFolder ChooseFolderToAdd "
    "OutputToSourceFolderNote FFmpegInitFailedNote DirectShowSourceMovedNote Mp3CoverFramesAsk",
    # Settings pages and profiles
    "LoadUserSettingsAsk SubtitleTextSettings ScrollTextSettings LogoTextSettings LogoPictureSettings "
    "PictureAdInsert VideoAdInsert ContentOverlay AudioPartReplace AuthorInfo CopyrightInfo "
    "EnableSubtitleSupport SubtitleControl FontSettings SubtitleColour AllowLoadSubtitle "
    "EnableScrollText ScrollWatermarkText ScrollFontSettings ScrollTextColour EnableLogoText "
    "TextWatermarkText TextFontSettings TextWatermarkColour ShowStartTime ShowEndTime "
    "EnableLogoPicture LogoPictureSource LogoPicturePosition EnablePictureAd PictureAdSource "
    "PictureAdPosition PictureAdLength EnableVideoInsert VideoInsertSource InsertTimePosition "
    "EnableContentOverlay ContentOverlayPosition EnableAudioReplace AudioReplaceSource "
    "OverwriteSameName TitleInfo AudioReplaceRatio ScreenshotRowsColumns FrameSpacing "
    "ScreenshotBackColour MaxThreads AutoCreatePreview GlobalSubtitle EnableConversionLog "
    "PictureDisplayEffect ShowChoiceWindow VideoJoinOutput PictureQuality VideoDeinterlace "
    "TextDisplayPosition SeekSecondsValue EnableAvsSupport PlayMode WinXpSystemVolume JoinOutputFile "
    "JoinOutputCleanup ShowCommonSettings SystemScrollBars CreateDesktopShortcut AddSendToShortcut "
    "ShortcutCreated EffectColour BorderColour BorderWidth Transparency DisplaySpeed DisplayStyle "
    "BasicSettingsReset MusicFile MediaSingleClickPlay ScreenshotFootnote CutMode CopyTimestamps "
    "AutoDetectFormat CropTop CropBottom CropLeft CropRight PadTop PadBottom PadLeft PadRight "
    "AllToZero SetTimestamps ShowTimeInfo Saved CannotSave Loaded CannotLoad ProgressRefreshInterval "
    "PlaybackContainerFix ScreenshotDoneEvent FrameMaxWidth ScreenshotForeColour SubtitleEncoding "
    "LanguageCode SubtitleTag SubtitleTimeOffset ShortcutRemoved RemoveDesktopShortcut "
    "RemoveSendToShortcut ResetOnNewBuild ChangeWithCareNote ShowLogWindow HideWhenMinimised "
    "DetectErrors SubtitleSaveEncoding MultiVideoStreams MultiAudioStreams MultiSubtitleStreams "
    "FileNamePrefix FileNameSuffix CompareVerticalLayout X264Mode ContentOverlayColour "
    "PictureDisplayMode PlayerFont SourceSubtitleFile Mp4SubtitleLanguage NoProcessing "
    "InterfaceEffects ItemFocusFrame Big5ToGbConversion ShowProgressWhenMaximised LoadSourcePreview "
    "Ansi OutputFormatChangedResetAsk Applied RefreshAllPreviewsAsk",
    # Information panel
    "Choose FileName Close Copy Warning PresetSettings Exit ResetSettingsAsk RestartToApplyNote "
    "DeleteAllFilesAsk CopyAllFilesAsk AddDvdTaskAsk CancelCopyAsk ProfileGroupVideo "
    "ProfileGroupMusic ProfileGroupDisc ProfileGroupDevices ProfileGroupPhone ProfileGroupApple "
    "ProfileGroupHtc ProfileGroupNokia ProfileGroupSonyEricsson ProfileGroupMotorola "
    "ProfileGroupSamsungLg ProfileGroupBlackBerryPalm ProfileGroupJapanese ProfileGroupOtherPhones "
    "ProfileGroupMeizu ProfileGroupAndroid InfoSettings Suggestion ThanksNote LeftSide TopSide "
    "RightSide BottomSide CopiedToClipboard VisitDownloadPage OpticalDrive InstallCodecPack "
    "InstallAviSynth Log BackOneLevel BackToCategories VideoStream AudioStream SubtitleStream Stream "
    "SetDefaultVideoStream SetDefaultAudioStream EditMainCommand EditPass1 AviSynthRequiredNote "
    "NoFilesCreated CheckWhyNoFilesNote AllFilesDeleted FileNotCreated TroubleAvsTitle "
    "TroubleCodecTitle TroubleCodecText TroubleFormatTitle TroubleFormatText TroubleDamageTitle "
    "TroubleDamageText TroubleHelpTitle TroubleHelpText ParameterEditCaution AllFilesCopied "
    "ProfileVideoCodecUnsupported ProfileAudioCodecUnsupported ChooseDeviceFolder "
    "TroubleOutputModeTitle TroubleOutputModeText TroubleCopyTitle TroubleCopyText VisitLinkAsk "
    "NothingToCopy Ok ClickOrDropVideo SaveList DeleteAll CopyNow CopyToDevice Replace Append "
    "LoadFromFile DontShowAgain QuickDirectJoin QuickDirectCut QuickConvert QuickPresetProfile "
    "QuickNotNow CopyFailureReasons",
    # Settings captions shown on the settings pages and the information panel
    "VideoSettings AudioSettings AvsSupport AuthorshipInfo VideoScreenshotSettings FrameSize "
    "VideoBitRate VideoFrameRate VideoAspect AudioBitRate AudioSampleRate AudioChannels "
    "CommandExtension ProgramSettings VideoCodec AudioCodec CreateShortcut MusicVideoSettings "
    "PictureSettings OutputSettings AdvancedSettings SubtitleSettings PlayerSettings ToolSettings "
    "Pass1CommandExtension AvsSupportOn AvsSupportOff",
    # Tooltips
    "TipStop TipPauseResume TipToStart TipToEnd TipSecondsBack TipSecondsForward TipFrameBack "
    "TipFrameForward TipUpdate TipCreatePreview TipChooseStart TipChooseEnd TipClearStart "
    "TipClearEnd TipSegmentCount TipAddFiles TipDeleteItem TipClearList TipOpenFiles TipEnterTime",
    # Subtitle editor
    "AllSupportedFormats BlankLine SaveAs OverwriteExistingAsk ExitNowAsk SelectSubtitleToDelete "
    "MediaFiles SubtitleFiles PlayPause EditorStop BlockForward BlockBackward OffsetSettings "
    "OffsetWholeBlock OffsetStart OffsetEnd OffsetValue GlobalOffsetMode PlaybackMode PlayWhole "
    "LoopLine AddSubtitle DeleteSubtitle GlobalForward GlobalBackward PreviousLine NextLine "
    "LoopWhole ClearSubtitles",
    # Shared by several windows
    "PleaseWait Attention Unspecified Yes No Save DirectCut DirectJoin Audio MoreFormats Profile "
    "About Auto UserDefinedProfile DisableVideo DisableAudio DisableSubtitles ClearAllItemsAsk "
    "Gradient AudioVolume MediaInfoStreams Thanks ForceBorder Done ForceContainer "
    "VideoPictureSettings Question File SettingsWord MainWindowChoice SettingsWindowChoice NoEffect "
    "FadeIn Typewriter PointToPoint TrimEnds UserSettings TwoPassEncoding PictureCompare "
    "ConstantQualityMode ConstantQuantizerMode ScaleKeepAspect StretchPicture CentreScale Pause "
    "ProgressBarTransparent OpenOutputFolder GenerateFile GenerateFileAndSubtitles ProgressBarOpaque "
    "None ShutDown Restart LogOff ExitAction Notice Sound Balloon ListChoice OpenChoice Utf8 Unicode "
    "UnicodeBigEndian TaskSearchDone Cancel Delete Clear OutputToSourceFolder OutputFormat "
    "StartPoint EndPoint Start ResetSettings Theme Once Repeat GoToStart GoToEnd AddDvdTask "
    "OpenWithSystem OpenContainingFolder NoCodecForPlayback",
]


# Texts quoted in the Markdown files outside the lists: (name, text). The
# script stops when a text stands quoted in none of the files.
QUOTED_TEXTS = [
    ("OverwriteExistingFileAsk", "是否覆盖已经存在的文件？"),
    ("QuickWizardTitle", "快速使用向导"),
    ("QuickWizardTip", "按顺序点击向导项目可以快速开始"),
    ("WizardOpenFile", "打开文件"),
    ("WizardPreview", "预览播放"),
    ("WizardCutFields", "设置开始点、结束点或分段数"),
    ("WizardOutputFolder", "设置保存目录"),
    ("WizardMoreSettings", "更多详细设置"),
    ("WizardSizeSettings", "尺寸设置"),
    ("WizardEditPicture", "编辑画面"),
    ("WizardStart", "开始执行操作"),
    ("WizardBrowseOutput", "浏览保存目录"),
    ("WizardAddFilesTip", "添加文件到列表"),
    ("WizardAddToSpareListTip", "添加文件到备选列表"),
    ("WizardPreviewTip", "播放被选定的打开文件"),
    ("WizardCutFieldsTip", "设置切割参数"),
    ("WizardOutputFolderTip", "设置输出文件的路径"),
    ("WizardOutputFormatTip", "选择保存文件的格式"),
    ("WizardOneOutputFormatTip", "选择一个输出格式"),
    ("WizardMoreSettingsTip", "进入设置窗口修改更多自定义设置"),
    ("WizardSizeSettingsTip", "进入设置窗口修改保存画面尺寸"),
    ("WizardAddTaskTip", "将任务添加到任务列表"),
    ("WizardEditPictureTip", "按下画面切割设置按钮选择画面范围"),
    ("WizardStartTip", "开始执行所有任务"),
    ("WizardBrowseOutputTip", "用系统默认方式浏览保存目录"),
    ("ImageTransitionList",
     "随机平移|随机|无|渐变|向右切入|向下切入|向左切入|向上切入|向右渐变切入|向下渐变切入|向左渐变切入|"
     "向上渐变切入|向右渐变推入|向下渐变推入|向左渐变推入|向上渐变推入|向右下渐变推入|向左下渐变推入|"
     "向左上渐变推入|向右上渐变推入|向右平移|向下平移|向左平移|向上平移|渐变缩放|渐变缩小|渐变打开"),
    ("UpdateLogAndDownload", "软件最新更新日志及下载"),
    ("SponsorProgram", "赞助软件促进软件发展"),
]

# Texts of this program's own that no file quotes: the neutral donation
# question and the reports of commands that count their failures ("{0}" is
# the number).
OWN_TEXTS = [
    ("DonationAccountIs", "接受捐助的帐户为 "),
    ("DonationOpenPageAsk", "是否立即将账户信息复制到剪贴板并打开付款页面？"),
    ("FilesNotDeleted", "有 {0} 个文件未能删除。"),
    ("FilesNotCopied", "有 {0} 个文件未能复制到目标目录。"),
]


# Texts this program words differently from the lists: it has no author
# site, only a home page the user may set.
OVERRIDES = {
    "TroubleHelpText": "阅读软件目录下的帮助文件，或访问软件主页的最新信息会有很大帮助。",
}


def read_quoted_texts(folder):
    import glob
    # Table cells write a "|" of a value as "\\|".
    docs = [open(f, encoding="utf-8").read().replace("\\|", "|") for f in sorted(glob.glob(f"{folder}/*.md"))]
    texts = []
    for name, text in QUOTED_TEXTS:
        if not any(f'"{text}"' in doc for doc in docs):
            sys.exit(f"text of {name} is quoted in no file")
        texts.append((name, text))
    return texts


def read_groups(path):
    src = open(path, encoding="utf-8").read()
    # The lists run from the catalogue heading to the next top-level heading.
    head = re.search(r"^# [^\n]*: UI text catalogue$", src, re.M)
    if not head:
        sys.exit("no \"UI text catalogue\" heading in the file")
    end = re.compile(r"^# ", re.M).search(src, head.end())
    part = src[head.start():end.start() if end else len(src)]
    body = part[part.index("Start-up and splash window"):part.index("Entries that the code also stores")]
    groups = []
    for line in body.split("\n"):
        if not line.strip():
            continue
        if line.startswith("- "):
            text = ""
            for quoted, sep in re.findall(r'"([^"]*)"|(line break|an empty line)', line[2:]):
                if sep == "line break":
                    text += "\r\n"
                elif sep:
                    text += "\r\n\r\n"
                else:
                    text += quoted
            groups[-1][1].append(text)
        elif line.startswith('"'):
            groups[-1][1].extend(re.findall(r'"([^"]*)"', line))
        else:
            groups.append((line.rstrip(":"), []))
    return groups


def c_literal(text):
    out = []
    for ch in text:
        if ch == "\\":
            out.append("\\\\")
        elif ch == '"':
            out.append('\\"')
        elif ch == "\r":
            out.append("\\r")
        elif ch == "\n":
            out.append("\\n")
        else:
            out.append(ch)
    return '"' + "".join(out) + '"'


def main():
    if len(sys.argv) < 2:
        sys.exit("usage: gen_catalogue.py TEXT_LISTS.md [OUTDIR]")
    outdir = sys.argv[2] if len(sys.argv) > 2 else "app/catalogue"
    groups = read_groups(sys.argv[1])
    if len(groups) != len(NAMES):
        sys.exit(f"{len(groups)} groups in the lists, {len(NAMES)} name groups here")
    ids, rows, seen = [], [], set()
    for (title, texts), names in zip(groups, NAMES):
        names = names.split()
        if len(names) != len(texts):
            sys.exit(f"group '{title}': {len(texts)} texts, {len(names)} names")
        ids.append(f"    // {re.sub(r' *[(].*', '', title)}")
        for name, text in zip(names, texts):
            if name in seen:
                sys.exit(f"name {name} used twice")
            seen.add(name)
            text = OVERRIDES.get(name, text)
            shown = text.replace("\r\n", " / ")
            ids.append(f"    {name},  // {shown}")
            rows.append(f"    {c_literal(text)},")
    import os
    ids.append("    // Further texts: the quick wizard, a prompt, lists and menu items")
    for name, text in read_quoted_texts(os.path.dirname(os.path.abspath(sys.argv[1]))):
        if name in seen:
            sys.exit(f"name {name} used twice")
        seen.add(name)
        ids.append(f"    {name},  // {text}")
        rows.append(f"    {c_literal(text)},")
    ids.append("    // Texts of the program's own")
    for name, text in OWN_TEXTS:
        if name in seen:
            sys.exit(f"name {name} used twice")
        seen.add(name)
        ids.append(f"    {name},  // {text}")
        rows.append(f"    {c_literal(text)},")
    banner = "// Generated by scripts/gen_catalogue.py; do not edit by hand.\n"
    with open(f"{outdir}/ui_text_ids.inc", "w", encoding="utf-8") as f:
        f.write(banner + "\n".join(ids) + "\n")
    with open(f"{outdir}/ui_text_table.inc", "w", encoding="utf-8") as f:
        f.write(banner + "\n".join(rows) + "\n")
    print(f"{len(rows)} entries written to {outdir}")


if __name__ == "__main__":
    main()
