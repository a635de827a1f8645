// The sibling libraries the library calls: the list library (list2_*) and the utility
// library (m_printf and the text helpers).
#ifndef RPTLINK_FRAME_SIBLINGS_H
#define RPTLINK_FRAME_SIBLINGS_H

#include "vrlista.h"
#include "vrutil.h"

#endif
