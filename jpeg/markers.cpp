// The header side of the decoder: the walk over the marker segments before
// the entropy-coded data, the four segment readers and the tables they build.
//
// Bounds: every byte is read through ByteAt, which never touches memory at
// or past streamStart + streamLength and yields 0 there. A segment that runs
// past the end of the input therefore reads as if it were padded with zero
// bytes, and the walk that follows it finds the end and fails.
#include <cstring>

#include "base/trace.h"
#include "jpeg/decoder.h"

const double kIDCTScale[8] = {1.0,         1.387039845, 1.306562965, 1.175875602,
                              1.0,         0.785694958, 0.541196100, 0.275899379};

namespace {

constexpr int kMarkerSOF0 = 0xC0;
constexpr int kMarkerDHT = 0xC4;
constexpr int kMarkerSOI = 0xD8;
constexpr int kMarkerEOI = 0xD9;
constexpr int kMarkerSOS = 0xDA;
constexpr int kMarkerDQT = 0xDB;
constexpr int kMarkerDRI = 0xDD;
constexpr int kMarkerAPP0 = 0xE0;

// Offset of p from the start of the stream; p always lies in the stream or
// one past its end when it comes from the walk.
long OffsetOf(const stJPEGDecoder* decoder, const unsigned char* p) {
  if (decoder->streamStart == nullptr || p == nullptr) return -1;
  return static_cast<long>(reinterpret_cast<std::uintptr_t>(p) -
                           reinterpret_cast<std::uintptr_t>(decoder->streamStart));
}

// The byte `offset` bytes after p, or 0 when that is outside the stream.
unsigned ByteAt(const stJPEGDecoder* decoder, const unsigned char* p, long offset) {
  const long base = OffsetOf(decoder, p);
  if (base < 0 || offset < 0 || offset >= decoder->streamLength - base) return 0;
  return decoder->streamStart[base + offset];
}

unsigned Word(const stJPEGDecoder* decoder, const unsigned char* p, long offset) {
  return (ByteAt(decoder, p, offset) << 8) | ByteAt(decoder, p, offset + 1);
}

// Copies count bytes from offset onwards into out, zeros past the stream.
void CopyBytes(const stJPEGDecoder* decoder, const unsigned char* p, long offset, int count,
               unsigned char* out) {
  for (int i = 0; i < count; ++i) out[i] = static_cast<unsigned char>(ByteAt(decoder, p, offset + i));
}

const char* ColourSpaceName(unsigned componentCount) {
  switch (componentCount) {
    case 1: return "Grayscale";
    case 3: return "YCbCr";
    case 4: return "CYMK";
    default: return "????";
  }
}

}  // namespace

int ReadJPEGHeaders(stJPEGDecoder* decoder, const unsigned char* position) {
  const unsigned char* start = decoder->streamStart;
  const long length = decoder->streamLength;
  long pos = OffsetOf(decoder, position);
  bool scanRead = false;
  bool huffmanRead = false;
  for (;;) {
    // The end of the input before an SOS fails the walk, like a byte other
    // than 0xFF where a marker must start.
    if (pos < 0 || pos >= length) return -1;
    if (start[pos] != 0xFF) {
      dprintf("ERROR> Bogus jpeg format\n");
      return -1;
    }
    ++pos;
    while (pos < length && start[pos] == 0xFF) ++pos;
    if (pos >= length) return -1;
    const unsigned marker = start[pos];
    const unsigned char* segment = start + pos + 1;  // at most one past the end
    long segmentLength = Word(decoder, segment, 0);
    int result = 0;
    switch (marker) {
      case kMarkerSOF0: result = ReadFrameHeader(decoder, segment); break;
      case kMarkerDHT:
        result = ReadHuffmanTables(decoder, segment);
        huffmanRead = true;
        break;
      case kMarkerSOI:
      case kMarkerEOI: segmentLength = 0; break;
      case kMarkerSOS:
        result = ReadScanHeader(decoder, segment);
        scanRead = true;
        break;
      case kMarkerDQT: result = ReadQuantTables(decoder, segment); break;
      case kMarkerDRI: dprintf("DRI - Restart_marker\n"); break;
      case kMarkerAPP0: dprintf("APP0 Chunk ('txt' information) skipping\n"); break;
      default: dprintf("ERROR> Unknown marker %2.2x\n", marker); break;
    }
    if (result < 0) return -1;
    pos += 1 + segmentLength;
    if (scanRead) {
      if (!huffmanRead) dprintf("ERROR> No Huffman table loaded\n");
      return 0;
    }
  }
}

int ReadFrameHeader(stJPEGDecoder* decoder, const unsigned char* segment) {
  dprintf("> SOF marker\n");
  const unsigned precision = ByteAt(decoder, segment, 2);
  const unsigned lines = Word(decoder, segment, 3);
  const unsigned samplesPerLine = Word(decoder, segment, 5);
  const unsigned componentCount = ByteAt(decoder, segment, 7);
  dprintf("Size:%dx%d nr_components:%d (%s)  precision:%d\n", static_cast<int>(samplesPerLine),
          static_cast<int>(lines), static_cast<int>(componentCount), ColourSpaceName(componentCount),
          static_cast<int>(precision));
  for (unsigned i = 0; i < componentCount; ++i) {
    const long entry = 8 + 3 * static_cast<long>(i);
    const unsigned id = ByteAt(decoder, segment, entry);
    const unsigned factors = ByteAt(decoder, segment, entry + 1);
    const unsigned tq = ByteAt(decoder, segment, entry + 2);
    const unsigned h = factors >> 4;
    const unsigned v = factors & 0x0F;
    dprintf("Component:%d  factor:%dx%d  Quantization table:%d\n", static_cast<int>(id),
            static_cast<int>(h), static_cast<int>(v), static_cast<int>(tq));
    // An entry with an id of 4 or more has no slot and is skipped. An entry
    // whose quantization table id is 4 or more leaves its component
    // undeclared, so an image that needs that component is refused.
    if (id >= 4) continue;
    stJPEGComponent& component = decoder->components[id];
    if (tq >= 4) {
      component.quantTable = nullptr;
      continue;
    }
    component.H = h;
    component.V = v;
    component.quantTable = decoder->quantTables[tq];
  }
  decoder->height = static_cast<int>(lines);
  decoder->width = static_cast<int>(samplesPerLine);
  return 0;
}

int ReadQuantTables(stJPEGDecoder* decoder, const unsigned char* segment) {
  dprintf("> DQT marker\n");
  const long payload = static_cast<long>(Word(decoder, segment, 0)) - 2;
  if (payload <= 0) return 0;
  const long tableCount = (payload - 1) / 65 + 1;
  long offset = 2;
  for (long t = 0; t < tableCount; ++t, offset += 65) {
    const unsigned b = ByteAt(decoder, segment, offset);
    if ((b >> 4) != 0) dprintf("Error - 16 bits quantization table is not supported\n");
    const unsigned tq = b & 0x0F;
    if (tq >= 4) {
      // No slot for it: the table is passed over.
      dprintf("Error - No more 4 quantization table is supported (got %d)\n", static_cast<int>(b));
      continue;
    }
    unsigned char values[64];
    CopyBytes(decoder, segment, offset + 1, 64, values);
    BuildQuantTable(decoder->quantTables[tq], values);
  }
  return 0;
}

void BuildQuantTable(float* table, const unsigned char* values) {
  for (int r = 0; r < 8; ++r) {
    for (int c = 0; c < 8; ++c) {
      const int natural = r * 8 + c;
      const double entry = static_cast<double>(values[kZigZagIndex[natural]]) * kIDCTScale[r] *
                           kIDCTScale[c];
      table[natural] = static_cast<float>(entry);
    }
  }
}

int ReadHuffmanTables(stJPEGDecoder* decoder, const unsigned char* segment) {
  long remaining = static_cast<long>(Word(decoder, segment, 0)) - 2;
  dprintf("> DHT marker (length=%d)\n", static_cast<int>(remaining));
  long offset = 2;
  while (remaining > 0) {
    const unsigned b = ByteAt(decoder, segment, offset);
    const bool isDC = (b >> 4) == 0;
    const unsigned id = b & 0x0F;
    unsigned char counts[16];
    CopyBytes(decoder, segment, offset + 1, 16, counts);
    int valueCount = 0;
    for (unsigned char count : counts) valueCount += count;
    if (valueCount > 1024)
      dprintf("Error - No more than 1024 bytes is allowed to describe a huffman table");
    if (id >= 4) dprintf("Error - No mode than %d Huffman tables is supported\n", 4);
    dprintf("Huffman table %s n%d\n", isDC ? "DC" : "AC", static_cast<int>(id));
    dprintf("Length of the table: %d\n", valueCount);
    // A table with an id of 4 or more has no slot: its values are passed over.
    if (id < 4) {
      unsigned char values[16 * 255];
      CopyBytes(decoder, segment, offset + 17, valueCount, values);
      BuildHuffTable(counts, values, isDC ? &decoder->dcTables[id] : &decoder->acTables[id]);
    }
    offset += 17 + valueCount;
    remaining -= 17 + valueCount;
  }
  dprintf("< DHT marker\n");
  return 0;
}

void BuildHuffTable(const unsigned char* counts, const unsigned char* values, stHuffTable* table) {
  table->counts[0] = 0;
  for (int l = 1; l <= 16; ++l) table->counts[l] = counts[l - 1];
  // Only lengths 1..16 are ever looked up; clear them so that a rebuilt
  // slot keeps nothing of its previous contents.
  std::memset(table->symbols + 256, 0, 16 * 256);
  int next = 0;
  for (int l = 1; l <= 16; ++l) {
    for (int rank = 0; rank < table->counts[l]; ++rank) table->symbols[l * 256 + rank] = values[next++];
  }
  uint16_t code = 0;
  for (int l = 1; l <= 16; ++l) {
    table->firstCode[l] = code;
    code = static_cast<uint16_t>(code + table->counts[l]);
    table->lastCode[l] = static_cast<uint16_t>(code - 1);
    code = static_cast<uint16_t>(code * 2);
    if (table->counts[l] == 0) {
      table->firstCode[l] = 0xFFFF;
      table->lastCode[l] = 0;
    }
  }
  table->firstCode[0] = 0xFFFF;
  table->lastCode[0] = 0;
}

int ReadScanHeader(stJPEGDecoder* decoder, const unsigned char* segment) {
  dprintf("> SOS marker\n");
  const unsigned componentCount = ByteAt(decoder, segment, 2);
  if (componentCount != 3) dprintf("Error - We only support YCbCr image\n");
  for (unsigned i = 0; i < componentCount; ++i) {
    const long entry = 3 + 2 * static_cast<long>(i);
    const unsigned id = ByteAt(decoder, segment, entry);
    const unsigned selectors = ByteAt(decoder, segment, entry + 1);
    const unsigned acId = selectors & 0x0F;
    const unsigned dcId = selectors >> 4;
    if (acId >= 4) dprintf("Error - We do not support more than 2 AC Huffman table\n");
    if (dcId >= 4) dprintf("Error - We do not support more than 2 DC Huffman table\n");
    dprintf("ComponentId:%d  tableAC:%d tableDC:%d\n", static_cast<int>(id), static_cast<int>(acId),
            static_cast<int>(dcId));
    // An entry with a component id of 4 or more has no slot and is skipped;
    // a selector of 4 or more leaves the component without that table, so
    // an image that needs the component is refused.
    if (id >= 4) continue;
    decoder->components[id].acTable = acId < 4 ? &decoder->acTables[acId] : nullptr;
    decoder->components[id].dcTable = dcId < 4 ? &decoder->dcTables[dcId] : nullptr;
  }
  // The entropy-coded data begins after Ss, Se and Ah/Al; when that lies
  // past the end of the input, the bit reader starts at the end.
  long dataOffset = OffsetOf(decoder, segment) + 6 + 2 * static_cast<long>(componentCount);
  if (OffsetOf(decoder, segment) < 0 || dataOffset > decoder->streamLength)
    dataOffset = decoder->streamLength;
  decoder->readPos = decoder->streamStart + dataOffset;
  return 0;
}
