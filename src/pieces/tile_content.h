#pragma once
#include <memory>

#include "pieces/apple_layouts.h"
#include "pieces/puzzle_item.h"
#include "pieces/tile_records.h"
#include "platform/display_object.h"
#include "shell/sheet_pair.h"

namespace pieces {

// What a half shows beside its frame.

// The picture at its record's size.
pf::ObjectPtr pictureContent(const TilePicture& picture);
// The frame at half its own size; nullptr (with a console line) for a frame the sheet lacks.
pf::ObjectPtr frameContent(const FrameRef& frame);
// The named frame of a sheet pair at half its own size.
pf::ObjectPtr frameContent(const shell::SheetPair& sheet, const std::string& frameName);
// An item's picture at its own size, shrunk to fit 130 x 185.
pf::ObjectPtr itemContent(const PuzzleItem& item);
// count apples placed by layouts[count], the group drawn at half size.
pf::ObjectPtr appleContent(const AppleLayouts& layouts, int count);

inline constexpr const char* kApplePicture = "gfx/numbers/apple.png";

}  // namespace pieces
