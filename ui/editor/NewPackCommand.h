#pragma once

#include "extract/NewPackFolder.h"
#include "pack/PackFailure.h"
#include "platform/FileSystem.h"
#include "ui/seam/DialogRequests.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace echorift {

class SaveRun;

/// One file of the chosen folder as the preview of a new pack shows it.
struct NewPackPreviewRow {
    std::int32_t index = 0; ///< The entry it becomes, from 1.
    std::u16string name;
    std::u16string refusal; ///< Why it cannot become an entry, in Japanese; empty when it can.
};

/// What ファイル → 新規パック作成... needs from the window it runs over, in either front end.
class NewPackView {
public:
    virtual ~NewPackView() = default;
    /// The folder chosen in the folder chooser, or empty when none was.
    virtual std::u16string chooseNewPackFolder() = 0;
    /// Shows the names in order with any refusals; true when the user goes on, which a preview
    /// with a refusal does not offer.
    virtual bool showNewPackPreview(const std::u16string& folder,
                                    const std::vector<NewPackPreviewRow>& rows, bool refused) = 0;
    /// The file chosen in the save-file dialog, or empty when none was.
    virtual std::u16string chooseNewPackFile(const SaveFileRequest& request) = 0;
    /// Runs `save` in the progress window and returns its failure, if it failed.
    virtual std::optional<PackFailure> runNewPackSave(SaveRun& save) = 0;
    /// Shows why the pack was not made, with its file and the system's reason below.
    virtual void showNewPackFailure(std::u16string_view text, std::u16string_view detail) = 0;
    /// Shows the pack made.
    virtual void openNewPack(const std::u16string& path) = 0;
};

/// The rows of the preview of a pack made of the files `listed`.
std::vector<NewPackPreviewRow> newPackPreview(const NewPackFolder& listed);

/// ファイル → 新規パック作成...: the folder chooser, the preview of the names in order with any
/// refusals, the save dialog, then the new pack written through the progress window and shown.
void makeNewPack(NewPackView& view, FileSystem& fileSystem = localFileSystem());

} // namespace echorift
