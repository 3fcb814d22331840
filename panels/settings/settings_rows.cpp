/*
 * Gives the included row table internal linkage and exposes it as a span.
 */
#include "panels/settings/settings_row_spec.h"

namespace modCore::rows {
namespace {
#include "panels/settings/settings_rows.inc"
}  // namespace

std::span<const RowSpec> RowSpecs() { return kRowSpecs; }

}  // namespace modCore::rows
