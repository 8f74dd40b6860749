// Row assembly: one input record becomes one worksheet row of header cells
// and field cells; and the default column widths of those cells.
#pragma once

#include "definition/conversion_definition.h"

// Gives every still unset column that a header item or a non-S field of the
// main layout occupies, from locateColumn on, its default width.
void fill_default_widths(const ConversionDefinition& definition, ColumnWidths& columnWidths);
