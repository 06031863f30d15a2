#include "swf/container.h"

#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>
#include <vector>

#include "jpeg/trace.h"
#include "swf/bitmaps.h"
#include "swf/limits.h"
#include "swf/records.h"
#include "swf/shape.h"

const stTagName g_tagNames[kNumTagNames] = {
    {0, "END"},
    {1, "SHOWFRAME"},
    {2, "DEFINESHAPE"},
    {3, "FREECHARACTER"},
    {4, "PLACEOBJECT"},
    {5, "REMOVEOBJECT"},
    {6, "DEFINEBITS"},
    {7, "DEFINEBUTTON"},
    {8, "JPEGTABLES"},
    {9, "SETBACKGROUNDCOLOR"},
    {10, "DEFINEFONT"},
    {11, "DEFINETEXT"},
    {12, "DOACTION"},
    {13, "DEFINEFONTINFO"},
    {14, "DEFINESOUND"},
    {15, "STARTSOUND"},
    {17, "DEFINEBUTTONSOUND"},
    {18, "SOUNDSTREAMHEAD"},
    {19, "SOUNDSTREAMBLOCK"},
    {20, "DEFINELOSSLESS"},
    {21, "DEFINEBITSJPEG2"},
    {22, "DEFINESHAPE2"},
    {23, "DEFINEBUTTONCXFORM"},
    {24, "PROTECT"},
    {25, "PATHSAREPOSTSCRIPT"},
    {26, "PLACEOBJECT2"},
    {28, "REMOVEOBJECT2"},
    {29, "SYNCFRAME"},
    {31, "FREEALL"},
    {32, "DEFINESHAPE3"},
    {33, "DEFINETEXT2"},
    {34, "DEFINEBUTTON2"},
    {35, "DEFINEBITSJPEG3"},
    {36, "DEFINELOSSLESS2"},
    {37, "DEFINEEDITTEXT"},
    {38, "DEFINEVIDEO"},
    {39, "DEFINESPRITE"},
    {40, "NAMECHARACTER"},
    {41, "SERIALNUMBER"},
    {42, "DEFINETEXTFORMAT"},
    {43, "FRAMELABEL"},
    {45, "SOUNDSTREAMHEAD2"},
    {46, "DEFINEMORPHSHAPE"},
    {47, "FRAMETAG"},
    {48, "DEFINEFONT2"},
    {49, "GENCOMMAND"},
    {50, "DEFINECOMMANDOBJ"},
    {51, "CHARACTERSET"},
    {52, "FONTREF"},
    {56, "EXPORTASSETS"},
    {57, "IMPORTASSETS"},
    {58, "ENABLEDEBUGGER"},
    {59, "INITACTION"},
    {60, "DEFINEVIDEOSTREAM"},
    {61, "VIDEOFRAME"},
    {62, "DEFINEFONTINFO2"},
    {1023, "DEFINEBITSPTR"},
};

const char* TagName(int tagCode) {
  for (const stTagName& entry : g_tagNames) {
    if (entry.Code == tagCode) return entry.Name;
  }
  return "Unknown";
}

void stLoadReport::NoteDamage(long long tagIndex, int tagCode, const char* what) {
  if (Damaged) return;
  Damaged = true;
  TagIndex = tagIndex;
  TagCode = tagCode;
  What = what;
}

void stLoadReport::NoteLimit(const char* what) {
  if (LimitReached) return;
  LimitReached = true;
  Limit = what;
}

void FreeTagList(stTagNode*& head) {
  while (head != nullptr) {
    stTagNode* node = head;
    head = node->Next;
    delete node->Record;
    node->Record = nullptr;
    delete node;
  }
}

void stSWFHeader::FreeTags() { FreeTagList(Tags); }

stTagNode* AppendTagNode(stTagNode** listHead) {
  stTagNode* node = new stTagNode;
  stTagNode** link = listHead;
  while (*link != nullptr) link = &(*link)->Next;
  *link = node;
  return node;
}

void ReadTagRecord(int tagCode, int length, const uint8_t* body, stTagNode* node,
                   stReadContext& ctx, long long tagIndex) {
  const char* damage = nullptr;
  switch (tagCode) {
    case 2: {
      auto* r = new stDefineShape;
      node->Record = r;
      damage = ReadDefineShape(body, *r, length);
      break;
    }
    case 9: {
      auto* r = new stBackGroundColour;
      node->Record = r;
      damage = ReadSetBackgroundColor(body, *r, length);
      break;
    }
    case 21: {
      auto* r = new stDefineBitsJPEG2;
      node->Record = r;
      damage = ReadDefineBitsJPEG2(body, *r, length, &ctx);
      break;
    }
    case 26: {
      auto* r = new stPlaceObject2;
      node->Record = r;
      damage = ReadPlaceObject2(body, *r, length);
      break;
    }
    case 28: {
      auto* r = new stRemoveObject2;
      node->Record = r;
      damage = ReadRemoveObject2(body, *r, length);
      break;
    }
    case 35: {
      auto* r = new stDefineBitsJPEG3;
      node->Record = r;
      damage = ReadDefineBitsJPEG3(body, *r, length, &ctx);
      break;
    }
    case 39: {
      auto* r = new stDefineSprite;
      node->Record = r;
      damage = ReadDefineSprite(body, *r, length, ctx);
      break;
    }
    case 43: {
      auto* r = new stFrameLabel;
      node->Record = r;
      damage = ReadFrameLabel(body, *r, length);
      break;
    }
    default:  // End, ShowFrame and every tag without a record
      break;
  }
  if (damage != nullptr) {
    dprintf("\t damaged tag %lld (%s): %s\n", tagIndex, node->Name, damage);
    if (ctx.Report != nullptr) ctx.Report->NoteDamage(tagIndex, tagCode, damage);
  }
}

void ReadTags(const uint8_t* data, long long budget, stTagNode** listHead, stReadContext& ctx) {
  // New nodes go after the existing tail; keep the tail so that appending
  // stays constant time in long lists.
  stTagNode** tail = listHead;
  while (*tail != nullptr) tail = &(*tail)->Next;

  while (budget > 0) {
    if (ctx.NumTags >= kMaxTags) {
      dprintf("ERROR-TOO MANY TAGS\n");
      if (ctx.Report != nullptr) ctx.Report->NoteLimit("too many tags");
      return;
    }
    const long long tagIndex = ctx.NumTags++;
    stTagNode* node = new stTagNode;
    *tail = node;
    tail = &node->Next;

    // A header cut by the end of the data: what is left is read as zeros.
    uint8_t header[6] = {};
    std::memcpy(header, data, static_cast<size_t>(budget < 6 ? budget : 6));
    const int word = ReadU16(header);
    const int tagCode = word >> 6;
    long long length = word & 0x3F;
    int headerSize = 2;
    node->IsLongHeader = 0;
    if (length == 0x3F) {
      // The long length is signed in the file; a negative one would step the
      // loop backwards, so it counts as running past the data.
      length = static_cast<int32_t>(ReadU32(header + 2));
      headerSize = 6;
      node->IsLongHeader = 1;
    }
    node->Length = static_cast<int>(length);
    node->TagCode = tagCode;
    std::snprintf(node->Name, sizeof node->Name, "%s", TagName(tagCode));
    dprintf("Tag: %s (%d) Length: %lld\n", node->Name, tagCode, length);

    const long long left = budget - headerSize;
    if (left < 0) {
      if (ctx.Report != nullptr) {
        ctx.Report->NoteDamage(tagIndex, tagCode, "header cut by the end of the data");
      }
      ReadTagRecord(tagCode, 0, data, node, ctx, tagIndex);
      return;
    }
    const bool overruns = length < 0 || length > left;
    const long long bodyLength = overruns ? left : length;
    if (overruns && ctx.Report != nullptr) {
      ctx.Report->NoteDamage(tagIndex, tagCode, "declared length runs past the end of the data");
    }
    ReadTagRecord(tagCode, static_cast<int>(bodyLength), data + headerSize, node, ctx, tagIndex);
    if (overruns) return;
    data += headerSize + bodyLength;
    budget = left - bodyLength;
  }
}

namespace {

// Inflates a zlib stream into one buffer of `capacity` bytes, keeping what
// inflated before the stream ended, broke or filled the buffer, as zlib's
// uncompress would. The buffer is left uninitialised: the pages the stream
// never reaches are never touched, so a claim far larger than the real body
// costs address space, not memory.
struct Inflated {
  std::unique_ptr<uint8_t[]> bytes;
  size_t size = 0;
  bool complete = false;  // the stream ended where it says it ends
};

Inflated Inflate(const uint8_t* src, size_t srcLength, size_t capacity) {
  Inflated out;
  out.bytes.reset(new (std::nothrow) uint8_t[capacity > 0 ? capacity : 1]);
  if (!out.bytes) return out;
  z_stream zs{};
  if (inflateInit(&zs) != Z_OK) return out;
  zs.next_in = const_cast<Bytef*>(src);
  zs.avail_in = static_cast<uInt>(srcLength);
  zs.next_out = out.bytes.get();
  zs.avail_out = static_cast<uInt>(capacity);
  const int rc = inflate(&zs, Z_FINISH);
  out.size = capacity - zs.avail_out;
  out.complete = rc == Z_STREAM_END;
  inflateEnd(&zs);
  dprintf("Inflated %zu bytes (zlib result %d)\n", out.size, rc);
  return out;
}

}  // namespace

int ReadSWFMemory(const uint8_t* file, size_t size, stSWFHeader& header, stLoadReport* report) {
  // Bytes handed over in memory meet the same size limit as a file.
  if (size > static_cast<uint64_t>(kMaxFileSize)) {
    dprintf("ERROR-FILE TOO LARGE\n");
    if (report != nullptr) report->NoteLimit("file larger than the limit");
    return 3;
  }
  uint8_t fixed[8] = {};
  if (size > 0) std::memcpy(fixed, file, size < 8 ? size : 8);  // no bytes may come as a null pointer
  std::memcpy(header.Signature, fixed, 3);
  header.Version = fixed[3];
  header.FileLength = static_cast<int>(ReadU32(fixed + 4));
  dprintf("Signature: %c%c%c Version: %d FileLength: %d\n", fixed[0], fixed[1], fixed[2],
          header.Version, header.FileLength);

  const uint8_t* raw = size > 8 ? file + 8 : nullptr;
  const size_t rawLength = size > 8 ? size - 8 : 0;
  Inflated inflated;
  const uint8_t* data = nullptr;
  size_t dataLength = 0;
  if (std::memcmp(fixed, "CWS", 3) == 0) {
    // The header's FileLength bounds the output as the format intends, but
    // memory follows what the stream really holds, never the claim alone.
    // zlib cannot inflate more than about 1032 bytes from one, which bounds
    // the buffer for a header that lies.
    long long capacity = static_cast<long long>(static_cast<uint32_t>(header.FileLength)) + 50;
    capacity = std::min<long long>(capacity, static_cast<long long>(rawLength) * 1032 + 1024);
    const bool capped = capacity > kMaxInflatedSize;
    if (capped) capacity = kMaxInflatedSize;
    inflated = Inflate(raw, rawLength, static_cast<size_t>(capacity));
    if (capped && static_cast<long long>(inflated.size) == kMaxInflatedSize) {
      dprintf("ERROR-INFLATED BODY TOO LARGE\n");
      if (report != nullptr) report->NoteLimit("inflated body larger than the limit");
    }
    if (!inflated.complete && report != nullptr) {
      report->NoteDamage(-1, -1, inflated.size < static_cast<size_t>(capacity)
                                     ? "the compressed body is cut short or damaged"
                                     : "the body inflates to more than FileLength says");
    }
    data = inflated.bytes.get();
    dataLength = inflated.size;
  } else if (std::memcmp(fixed, "FWS", 3) == 0) {
    data = raw;
    dataLength = rawLength;
  } else {
    dprintf("ERROR-UNKNOWN FORMAT\n");
    return 1;
  }

  const uint8_t* end = data + dataLength;
  int rectSize = dataLength > 0 ? ReadRect(data, end, header.FrameSize) : 0;
  if (rectSize == 0) {
    // No room for the stage rectangle: nothing more to read.
    if (report != nullptr) report->NoteDamage(-1, -1, "movie header cut short");
    return 0;
  }
  if (dataLength < static_cast<size_t>(rectSize) + 4) {
    if (report != nullptr) report->NoteDamage(-1, -1, "movie header cut short");
    return 0;
  }
  const uint8_t* p = data + rectSize;
  header.FrameRate = ReadU16(p);
  header.FrameCount = ReadU16(p + 2);
  dprintf("FrameRate: %d FrameCount: %d\n", header.FrameRate, header.FrameCount);
  // Bitmaps are decoded once every tag is read, on all cores; each record
  // gets the same pixels as if it had been decoded on the spot.
  std::vector<stPendingBitmap> pending;
  stReadContext ctx;
  ctx.Report = report;
  ctx.Pending = &pending;
  ReadTags(p + 4, static_cast<long long>(dataLength) - rectSize - 4, &header.Tags, ctx);
  DecodePendingBitmaps(pending);
  return 0;
}

int ReadSWFFile(const char* path, stSWFHeader& header, stLoadReport* report) {
  std::unique_ptr<std::FILE, int (*)(std::FILE*)> file(std::fopen(path, "rb"), &std::fclose);
  if (!file) return 2;
  if (std::fseek(file.get(), 0, SEEK_END) != 0) return 2;
  const long size = std::ftell(file.get());
  if (size < 0) return 2;
  std::rewind(file.get());
  if (size > kMaxFileSize) {
    dprintf("ERROR-FILE TOO LARGE\n");
    if (report != nullptr) report->NoteLimit("file larger than the limit");
    errno = EFBIG;
    return 3;
  }
  std::vector<uint8_t> bytes(static_cast<size_t>(size));
  const size_t got = std::fread(bytes.data(), 1, bytes.size(), file.get());
  if (got != bytes.size() && std::ferror(file.get())) return 2;
  bytes.resize(got);
  return ReadSWFMemory(bytes.data(), bytes.size(), header, report);
}
