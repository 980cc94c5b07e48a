#include "viewer3d/Model3D.h"

#include <cmath>
#include <vector>

#include "viewer3d/ByteReader.h"

namespace {

constexpr u16 kMainChunk = 0x4D4D;
constexpr u16 kEditorChunk = 0x3D3D;
constexpr u16 kObjectChunk = 0x4000;
constexpr u16 kMeshChunk = 0x4100;
constexpr u16 kVertexChunk = 0x4110;
constexpr u16 kFaceChunk = 0x4120;
constexpr u16 kMappingChunk = 0x4140;
constexpr u16 kLocalAxesChunk = 0x4160;
constexpr std::size_t kChunkHeader = 6;
constexpr std::size_t kMaxNameBytes = 16;   // the object name and its terminator
constexpr double kTexelScale = 16711680.0;  // 255 x 65536: 0..1 becomes texel 0..255 in 16.16
constexpr f32 kMaxMapping = 128.0f;
// What the lines about a mesh read from bytes of no file call it.
constexpr const char* kUnnamed = ".3ds";

// A fault of the file `file`, where it stands.
void Fault(const char* file, const char* what, std::size_t offset) {
    std::fprintf(stderr, "larkmoor: %s: %s at byte %zu\n", file, what, offset);
}

// A list chunk's opening: where its count stands, the count, and the records of the list the
// chunk has room for.
struct ListHead {
    std::size_t start = 0;
    u16 count = 0;
    u16 fit = 0;
};

// Reads the count of a list of `recordSize`-byte records; false, the fault said, when the chunk
// has no room for it.
bool ReadListHead(const char* file, ByteReader& in, std::size_t end, std::size_t recordSize,
                  const char* truncated, ListHead& head) {
    head.start = in.Pos();
    if (end - head.start < 2 || !in.U16(head.count)) {
        Fault(file, truncated, head.start);
        return false;
    }
    head.fit = static_cast<u16>(std::min<std::size_t>(head.count, (end - in.Pos()) / recordSize));
    return true;
}

// True when the chunk held the whole list; else the fault said.
bool ListWhole(const char* file, const ListHead& head, const char* truncated) {
    if (head.fit == head.count) return true;
    Fault(file, truncated, head.start);
    return false;
}

bool ValidCoordinate(f32 v) { return std::isfinite(v) && std::fabs(v) <= Model3D::kMaxCoordinate; }

// 0..1 to 16.16 texels; false when the value is outside what a mapping may hold.
bool ToTexel(double t, i32& out) {
    const double fixed = t * kTexelScale;
    if (!(fixed >= -2147483648.0 && fixed < 2147483648.0)) return false;
    out = static_cast<i32>(fixed);
    return true;
}

// Cut toward zero to thousandths; the scale back is in double so whole numbers stay whole.
f32 Thousandths(f32 s) { return static_cast<f32>(static_cast<i32>(s * 1000.0f) * 0.001); }

}  // namespace

void Model3D::Free() {
    vertices.reset();
    normals.reset();
    mapping.reset();
    faces.reset();
    faceCount = mappingCount = vertexCount = normalCount = 0;
}

void Model3D::SetMaterial(u16 drawMode, u16 textureSlot, u16 secondSlot) {
    for (u16 i = 0; i < faceCount; ++i) {
        faces[i].drawMode = drawMode;
        faces[i].textureSlot = textureSlot;
        faces[i].secondSlot = secondSlot;
    }
}

bool Model3D::Load3ds(std::FILE* file, u16 drawMode, u16 textureSlot, u16 secondSlot,
                      const char* name) {
    if (!file) {
        Free();
        return false;
    }
    std::vector<u8> bytes;
    const bool readOk = ReadWholeFile(file, kMaxFileBytes, bytes);
    std::fclose(file);
    if (!readOk) std::fprintf(stderr, "larkmoor: %s: read error\n", name ? name : kUnnamed);
    const bool ok =
        Load3dsBytes(bytes.data(), bytes.size(), drawMode, textureSlot, secondSlot, name);
    return ok && readOk;
}

bool Model3D::Load3dsBytes(const u8* data, std::size_t size, u16 drawMode, u16 textureSlot,
                           u16 secondSlot, const char* name) {
    loadName_ = name ? name : kUnnamed;
    loadDrawMode_ = drawMode;
    loadTextureSlot_ = textureSlot;
    loadSecondSlot_ = secondSlot;
    Free();

    ByteReader in(data, size);
    u16 id = 0;
    if (!in.U16(id) || id != kMainChunk) {
        std::fprintf(stderr, "larkmoor: %s: not a .3ds file (no main chunk)\n", loadName_);
        return false;
    }
    bool ok = WalkChunks(in);
    ok = DropFacesOutOfRange() && ok;
    DeriveNormals();
    return ok;
}

// Known containers are entered only inside their own parent (main > editor > object > mesh);
// every other chunk is skipped by its length. Each chunk must lie inside its parent, so the walk
// always moves on and ends.
bool Model3D::WalkChunks(ByteReader& in) {
    enum Level { kMain, kEditor, kObject, kMesh };
    struct Frame {
        std::size_t end;
        Level level;
    };
    u32 mainLength = 0;
    if (!in.U32(mainLength) || mainLength < kChunkHeader) {
        Fault(loadName_, "main chunk too short", 0);
        return false;
    }
    bool ok = true;
    std::size_t mainEnd = mainLength;
    if (mainEnd > in.Size()) {
        Fault(loadName_, "file truncated: main chunk ends past the file", in.Size());
        mainEnd = in.Size();
        ok = false;
    }

    Frame stack[4];
    int depth = 0;
    stack[depth++] = {mainEnd, kMain};
    while (depth > 0) {
        const Frame& frame = stack[depth - 1];
        const std::size_t pos = in.Pos();
        if (pos == frame.end) {
            --depth;
            continue;
        }
        u16 id = 0;
        u32 length = 0;
        if (frame.end - pos < kChunkHeader || !in.U16(id) || !in.U32(length)) {
            Fault(loadName_, "truncated chunk header", pos);
            return false;
        }
        if (length < kChunkHeader) {
            Fault(loadName_, "chunk length below 6", pos);
            return false;
        }
        if (length > frame.end - pos) {
            Fault(loadName_, "chunk runs past its parent", pos);
            return false;
        }
        const std::size_t chunkEnd = pos + length;

        if (frame.level == kMain && id == kEditorChunk) {
            stack[depth++] = {chunkEnd, kEditor};
        } else if (frame.level == kEditor && id == kObjectChunk) {
            // The name is read and dropped: its bytes up to the first NUL, at most 16 of them.
            const std::size_t limit = std::min(chunkEnd, in.Pos() + kMaxNameBytes);
            std::size_t nameEnd = in.Pos();
            while (nameEnd < limit && *in.At(nameEnd) != 0) ++nameEnd;
            if (nameEnd == limit) {
                Fault(loadName_, "object name without terminator", in.Pos());
                return false;
            }
            in.Seek(nameEnd + 1);
            stack[depth++] = {chunkEnd, kObject};
        } else if (frame.level == kObject && id == kMeshChunk) {
            stack[depth++] = {chunkEnd, kMesh};
        } else if (frame.level == kMesh && id == kVertexChunk) {
            if (!ReadVertices(in, chunkEnd)) return false;
        } else if (frame.level == kMesh && id == kFaceChunk) {
            if (!ReadFaces(in, chunkEnd)) return false;
        } else if (frame.level == kMesh && id == kMappingChunk) {
            if (!ReadMappingCoords(in, chunkEnd)) return false;
        } else if (frame.level == kMesh && id == kLocalAxesChunk) {
            if (!ReadLocalAxes(in, chunkEnd)) return false;
        } else {
            in.Seek(chunkEnd);
        }
        // A data chunk's own sub-chunks (material and smoothing groups of the face list) follow
        // its data and are walked, and skipped, at the mesh's level.
    }
    return ok;
}

bool Model3D::ReadVertices(ByteReader& in, std::size_t end) {
    constexpr const char* kTruncated = "vertex list truncated";
    ListHead list;
    if (!ReadListHead(loadName_, in, end, 12, kTruncated, list)) return false;
    const u16 want = list.fit;
    vertices.reset(want ? new Vector3[want] : nullptr);
    vertexCount = 0;
    for (u16 i = 0; i < want; ++i) {
        Vector3 v;
        in.F32(v.x);
        in.F32(v.y);
        in.F32(v.z);
        if (!ValidCoordinate(v.x) || !ValidCoordinate(v.y) || !ValidCoordinate(v.z)) {
            Fault(loadName_, "vertex not finite or out of range", in.Pos() - 12);
            return false;
        }
        vertices[i] = v;
        vertexCount = static_cast<u16>(i + 1);
    }
    return ListWhole(loadName_, list, kTruncated);
}

bool Model3D::ReadFaces(ByteReader& in, std::size_t end) {
    constexpr const char* kTruncated = "face list truncated";
    ListHead list;
    if (!ReadListHead(loadName_, in, end, 8, kTruncated, list)) return false;
    faces.reset();
    faceCount = 0;
    if (list.count > kMaxFaces) {
        Fault(loadName_, "face list longer than 16383 faces", list.start);
        return false;
    }
    const u16 want = list.fit;
    if (want) faces.reset(new Face3D[want]);
    for (u16 i = 0; i < want; ++i) {
        Face3D& f = faces[i];
        u16 flags = 0;
        in.U16(f.a);
        in.U16(f.b);
        in.U16(f.c);
        in.U16(flags);
        f.drawMode = loadDrawMode_;
        f.textureSlot = loadTextureSlot_;
        f.secondSlot = loadSecondSlot_;
        f.faceNormal = i;
        f.model = this;
    }
    faceCount = want;
    return ListWhole(loadName_, list, kTruncated);
}

bool Model3D::ReadMappingCoords(ByteReader& in, std::size_t end) {
    constexpr const char* kTruncated = "mapping list truncated";
    ListHead list;
    if (!ReadListHead(loadName_, in, end, 8, kTruncated, list)) return false;
    const u16 want = list.fit;
    mapping.reset(want ? new MapCoord[want] : nullptr);
    mappingCount = 0;
    for (u16 i = 0; i < want; ++i) {
        f32 u = 0.0f;
        f32 v = 0.0f;
        in.F32(u);
        in.F32(v);
        MapCoord m;
        // The range check also rejects NaN; 1 - v must still fit 16.16 after the flip.
        const bool inRange = u >= -kMaxMapping && u <= kMaxMapping && v >= -kMaxMapping &&
                             v <= kMaxMapping;
        if (!inRange || !ToTexel(u, m.u) || !ToTexel(1.0 - v, m.v)) {
            Fault(loadName_, "mapping co-ordinate not finite or out of range", in.Pos() - 8);
            return false;
        }
        mapping[i] = m;
        mappingCount = static_cast<u16>(i + 1);
    }
    return ListWhole(loadName_, list, kTruncated);
}

bool Model3D::ReadLocalAxes(ByteReader& in, std::size_t end) {
    // The three axes and the origin are not applied; their presence means the vertices are in
    // the modeller's z-up frame, turned here into the viewer's y-up one.
    if (end - in.Pos() < 48) {
        Fault(loadName_, "local axes truncated", in.Pos());
        return false;
    }
    in.Skip(48);
    for (u16 i = 0; i < vertexCount; ++i) {
        Vector3& v = vertices[i];
        const Vector3 was = v;
        v.x = Thousandths(was.x);
        v.y = Thousandths(was.z);
        v.z = -Thousandths(was.y);
    }
    return true;
}

bool Model3D::DropFacesOutOfRange() {
    u16 kept = 0;
    for (u16 i = 0; i < faceCount; ++i) {
        const Face3D& f = faces[i];
        if (f.a < vertexCount && f.b < vertexCount && f.c < vertexCount) faces[kept++] = f;
    }
    if (mappingCount && mappingCount < vertexCount && kept)
        std::fprintf(stderr, "larkmoor: %s: %u of %u vertices have no mapping pair: texel (0, 0)\n",
                     loadName_, static_cast<unsigned>(vertexCount - mappingCount),
                     static_cast<unsigned>(vertexCount));
    if (kept == faceCount) return true;
    std::fprintf(stderr, "larkmoor: %s: %u of %u faces index past the %u vertices\n", loadName_,
                 static_cast<unsigned>(faceCount - kept), static_cast<unsigned>(faceCount),
                 static_cast<unsigned>(vertexCount));
    faceCount = kept;
    if (kept == 0) faces.reset();
    return false;
}
