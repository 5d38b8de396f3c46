/*
 * Hands both directions of each old record type to reccodec, so no field order is repeated here
 * beside the header's layout().
 */
#include "portfolio/OldRecords.h"

namespace vemo {

QByteArray OldOptRecord::encode() const { return reccodec::encode(*this); }
OldOptRecord OldOptRecord::decode(QByteArrayView bytes) { return reccodec::decode<OldOptRecord>(bytes); }
QByteArray OldEqtRecord::encode() const { return reccodec::encode(*this); }
OldEqtRecord OldEqtRecord::decode(QByteArrayView bytes) { return reccodec::decode<OldEqtRecord>(bytes); }

} // namespace vemo
