#pragma once

#include <string_view>

/// The windows' fixed texts (titles, menus, labels, buttons and messages), the same in each front
/// end; texts made from a run's figures are made beside the logic that makes them.
namespace echorift::texts {

inline constexpr std::u16string_view MessageTitle = u"Echorift";

// The main window.
inline constexpr std::u16string_view MainTitle = u"fpk音声WAV取り出しツール";
inline constexpr std::u16string_view FileMenu = u"ファイル(&F)";
inline constexpr std::u16string_view ExitItem = u"終了(&X)";
inline constexpr std::u16string_view OpenOutputItem = u"出力先フォルダを開く(&O)";
inline constexpr std::u16string_view HelpMenu = u"ヘルプ(&H)";
/// Shown as "バージョン情報(A)...", the A marked as the item's access key.
inline constexpr std::u16string_view VersionItem = u"バージョン情報(&A)...";
inline constexpr std::u16string_view PackLabel = u"ターゲットファイル名";
inline constexpr std::u16string_view FolderLabel = u"出力先フォルダ";
inline constexpr std::u16string_view BrowseButton = u"参照...";
inline constexpr std::u16string_view BrowsePackTip = u"ターゲットファイル選択";
inline constexpr std::u16string_view BrowseFolderTip = u"フォルダ選択";
inline constexpr std::u16string_view SkipCheckTip =
    u"最初の方のファイルが不要な場合はチェックしてください。";
inline constexpr std::u16string_view SkipBefore = u"最初の";
inline constexpr std::u16string_view SkipAfter = u"個のファイルは無視する。";
inline constexpr std::u16string_view ExtractButton = u"取り出し実行";
inline constexpr std::u16string_view ExtractTip = u"取り出しを開始します。";

// The main window's messages.
inline constexpr std::u16string_view NoPackPathMessage =
    u"ターゲットファイル名を入力してください。";
inline constexpr std::u16string_view PackMissingMessage = u"ターゲットファイルが見つかりません。";
inline constexpr std::u16string_view PackEmptyMessage =
    u"ターゲットファイルにはデータがありません。";
inline constexpr std::u16string_view MakeOutputFolderQuestion =
    u"出力先フォルダがありません。作成しますか？";
/// The type of a pack, as the file choosers and the system's file types name it.
inline constexpr std::u16string_view PackTypeName = u"fpk音声パック";
/// The type of a folder in the file choosers.
inline constexpr std::u16string_view FolderTypeName = u"フォルダ";
/// The system has no program that opens a folder.
inline constexpr std::u16string_view NoFolderOpenerMessage =
    u"フォルダを開くプログラムが見つかりません。";
/// Two lines parted by a lone carriage return, as a Windows message box shows them.
inline constexpr std::u16string_view ConfirmMessage =
    u"音声ファイルを取り出します。\r開始してもよろしいですか？";

// The choosers.
inline constexpr std::u16string_view OpenPackTitle = u"ターゲットファイルの選択";
inline constexpr std::u16string_view PackFilterName = u"fpkファイル(*.fpk)";
inline constexpr std::u16string_view PackFilterPattern = u"*.fpk";
inline constexpr std::u16string_view AllFilterName = u"全てのファイル(*.*)";
inline constexpr std::u16string_view AllFilterPattern = u"*.*";
inline constexpr std::u16string_view FolderTitle = u"出力先のフォルダを選択してください";
/// The batch window's chooser of a folder whose packs are added.
inline constexpr std::u16string_view PackFolderTitle = u"パックのあるフォルダを選択してください";

// The progress window.
inline constexpr std::u16string_view ProgressTitle = u"取り出し中...";
inline constexpr std::u16string_view AbortButton = u"中断";
/// The abort button once pressed, while the entry in hand is finished.
inline constexpr std::u16string_view AbortingButton = u"中断中...";

// The contents window.
inline constexpr std::u16string_view ContentsItem = u"内容一覧(&L)...";
inline constexpr std::u16string_view ContentsTitle = u"内容一覧";
inline constexpr std::u16string_view IndexColumn = u"番号";
inline constexpr std::u16string_view NameColumn = u"名前";
inline constexpr std::u16string_view SizeColumn = u"サイズ";
inline constexpr std::u16string_view FormatColumn = u"形式";
inline constexpr std::u16string_view DurationColumn = u"長さ";
inline constexpr std::u16string_view PlayButton = u"再生";
inline constexpr std::u16string_view StopButton = u"停止";
inline constexpr std::u16string_view ExtractSelectedButton = u"選択したファイルを取り出す";
inline constexpr std::u16string_view NotWaveFormat = u"WAVではありません";
inline constexpr std::u16string_view BrokenHeaderFormat = u"ヘッダーが読めません";
/// The entry's record points past the end of the pack.
inline constexpr std::u16string_view OutsidePackFormat = u"読めません（パックの外）";
/// The directory breaks off before its end: the entries before are listed.
inline constexpr std::u16string_view DirectoryCutMessage =
    u"パックの目録が途中で切れています。読めた項目だけを一覧にします。";
/// Follows the title of a list that holds only the entries before the directory broke off.
inline constexpr std::u16string_view PartialListMark = u"（一部のみ）";
inline constexpr std::u16string_view CannotPlayMessage = u"この形式は再生できません。";
/// The format plays, but the system's sound output would not start.
inline constexpr std::u16string_view PlaybackFailedMessage = u"音声を再生できません。";
/// Goes before the name of the entry playing.
inline constexpr std::u16string_view PlayingMark = u"▶ ";
/// The waveform pane's note for an entry it cannot draw; the format follows in brackets.
inline constexpr std::u16string_view NoWaveformNote = u"この形式は表示できません";
inline constexpr std::u16string_view WaveformName = u"波形";
inline constexpr std::u16string_view FilterName = u"絞り込み";
inline constexpr std::u16string_view FilterCountName = u"表示中の項目数";
inline constexpr std::u16string_view PositionName = u"再生位置";

// The batch window.
inline constexpr std::u16string_view BatchItem = u"まとめて取り出す(&B)...";
inline constexpr std::u16string_view BatchTitle = u"まとめて取り出す";
inline constexpr std::u16string_view PackColumn = u"パック";
inline constexpr std::u16string_view StateColumn = u"状態";
inline constexpr std::u16string_view AddPackButton = u"追加...";
inline constexpr std::u16string_view AddFolderButton = u"フォルダを追加...";
inline constexpr std::u16string_view RemovePackButton = u"削除";
inline constexpr std::u16string_view SubfoldersCheck = u"サブフォルダも含める";
/// A folder added that holds no pack; its path follows on the next line.
inline constexpr std::u16string_view NoPackInFolderMessage =
    u"このフォルダにはパック (*.fpk) がありません。";
/// A pack that did not start before the batch was aborted.
inline constexpr std::u16string_view NotRunState = u"未実行";
inline constexpr std::u16string_view OpenOutputButton = u"出力先フォルダを開く";

// The contents window as an editor.
inline constexpr std::u16string_view ReplaceButton = u"置き換え...";
inline constexpr std::u16string_view UndoButton = u"元に戻す";
inline constexpr std::u16string_view SaveAsItem = u"名前を付けて保存(&A)...";
inline constexpr std::u16string_view SaveAsTitle = u"名前を付けて保存";
/// Goes before the name of an entry marked to be replaced.
inline constexpr std::u16string_view ReplacedMark = u"※ ";
inline constexpr std::u16string_view AddEntryButton = u"追加...";
inline constexpr std::u16string_view RemoveEntryButton = u"削除";
inline constexpr std::u16string_view RenameEntryButton = u"名前の変更";
/// Go before the name of an entry to be added, and of one to be removed.
inline constexpr std::u16string_view AddedMark = u"＋ ";
inline constexpr std::u16string_view RemovedMark = u"－ ";
inline constexpr std::u16string_view AddedFileTitle = u"追加するWAVファイルの選択";
inline constexpr std::u16string_view NewPackItem = u"新規パック作成(&N)...";
inline constexpr std::u16string_view NewPackFolderTitle = u"パックにするフォルダの選択";
inline constexpr std::u16string_view NewPackPreviewTitle = u"新規パック作成";
inline constexpr std::u16string_view NewPackRefusalColumn = u"作成できない理由";
inline constexpr std::u16string_view NewPackMakeButton = u"作成...";
inline constexpr std::u16string_view ReplacementTitle = u"置き換えるWAVファイルの選択";
inline constexpr std::u16string_view WaveFilterName = u"WAVファイル(*.wav)";
inline constexpr std::u16string_view WaveFilterPattern = u"*.wav";
inline constexpr std::u16string_view PackExtension = u"fpk";
inline constexpr std::u16string_view EmptyReplacementMessage =
    u"ファイルが空なので、置き換えに使えません。";
inline constexpr std::u16string_view NotWaveReplacementMessage =
    u"RIFF/WAVEファイルではないので、置き換えに使えません。";
inline constexpr std::u16string_view UnreadableReplacementMessage =
    u"ファイルが読めないので、置き換えに使えません。";
inline constexpr std::u16string_view HugeReplacementMessage =
    u"ファイルが大きすぎるので、置き換えに使えません。";
/// Followed by the entry's format and the file's, each on a line of its own.
inline constexpr std::u16string_view FormatDiffersMessage =
    u"ファイルの形式が元の項目と異なります。このまま置き換えます。";
inline constexpr std::u16string_view EntryFormatLabel = u"元の項目: ";
inline constexpr std::u16string_view FileFormatLabel = u"ファイル: ";
inline constexpr std::u16string_view DiscardMarksQuestion = u"置き換えの印を破棄しますか？";
inline constexpr std::u16string_view PackChangedMessage =
    u"パックが開いた後で変更されています。開き直してから置き換えてください。";
inline constexpr std::u16string_view SaveFailedMessage = u"保存できませんでした。";
// Why a pack cannot be saved, one text for each kind of the writer's failures; the file and the
// system's reason go below it. {entry} and {other} stand for the numbers of the entries named.
inline constexpr std::u16string_view PackUnopenableMessage =
    u"パックが開けないので、保存できません。";
inline constexpr std::u16string_view PackUnreadableMessage =
    u"パックが読めないので、保存できません。";
inline constexpr std::u16string_view PackTooShortMessage =
    u"パックが短すぎて目録が読めないので、保存できません。";
inline constexpr std::u16string_view DirectoryCutSaveMessage =
    u"パックの目録が途中で切れているので、保存できません。";
inline constexpr std::u16string_view EntryOutsidePackMessage =
    u"項目 {entry} のデータがパックの外を指しているので、保存できません。";
inline constexpr std::u16string_view NoSuchEntryMessage = u"パックに項目 {entry} がありません。";
inline constexpr std::u16string_view DataInsideDirectoryMessage =
    u"項目のデータがパックの目録の中にあるので、置き換えられません。";
inline constexpr std::u16string_view EntriesOverlapMessage =
    u"項目 {entry} と項目 {other} のデータが一部重なっているので、どちらも置き換えられません。";
inline constexpr std::u16string_view EntrySharesPartMessage =
    u"項目 {entry} が項目 {other} のデータの一部を使っているので、項目 {other} は置き換えられま"
    u"せん。";
inline constexpr std::u16string_view PackTooLargeMessage =
    u"新しいパックが大きくなりすぎるので、保存できません。";
inline constexpr std::u16string_view EntryGivenTwiceMessage =
    u"項目 {entry} が二度変更されています。";
inline constexpr std::u16string_view ReplacementChangedMessage =
    u"置き換えるファイルが保存中に変更されたので、保存できませんでした。";
inline constexpr std::u16string_view DestinationReadOnlyMessage =
    u"保存先のファイルは読み取り専用なので、上書きできません。";
inline constexpr std::u16string_view DestinationIsFolderMessage =
    u"保存先はフォルダなので、保存できません。";
inline constexpr std::u16string_view DestinationNotReplaceableMessage =
    u"保存先のファイルを置き換えられません。";
inline constexpr std::u16string_view DestinationIsThePackMessage =
    u"保存先は開いているパックそのものなので、上書きできません。";
inline constexpr std::u16string_view FolderUnwritableMessage =
    u"保存先のフォルダにファイルを作成できません。";
inline constexpr std::u16string_view PackChangedWhileSavingMessage =
    u"パックが保存中に変更されたので、保存できませんでした。";
inline constexpr std::u16string_view UnwrittenMessage = u"保存先のファイルに書き込めません。";
inline constexpr std::u16string_view SaveStoppedMessage = u"保存を中断しました。";
inline constexpr std::u16string_view NotPlacedMessage = u"保存したファイルを保存先に置けません。";
/// A folder whose contents cannot be read; its path and the system's reason follow.
inline constexpr std::u16string_view FolderUnreadableMessage = u"フォルダの内容を読めません。";
inline constexpr std::u16string_view OrderUnreadableMessage = u"順序のリストを読めません。";
inline constexpr std::u16string_view OrderNameMissingMessage =
    u"順序のリストにあるファイルがフォルダにありません。";
/// The progress window's caption while an edited pack is saved.
inline constexpr std::u16string_view SavingTitle = u"保存中...";

// The About window.
inline constexpr std::u16string_view AboutTitle = u"バージョン情報";

/// The Japanese Windows font the windows are laid out for, then the same font's Latin name.
inline constexpr std::u16string_view JapaneseFont = u"ＭＳ Ｐゴシック";
inline constexpr std::u16string_view JapaneseFontLatinName = u"MS PGothic";

} // namespace echorift::texts
