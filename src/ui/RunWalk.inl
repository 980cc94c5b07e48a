// The walk over a frame's row records that hands each visible run to a run copier; included by
// RunKernels.cpp into each set's namespace, so that it takes that set's instruction set.

// The rows of a frame that FrameFits accepted. Visible box columns are [cut.left, width -
// cut.right); `dest` is the first visible pixel of the first visible row. Each visible run goes
// to run(row, pixels, n): forward, pixel i to row[i]; mirrored, pixel n - 1 - i to row[i].
template <bool kMirror, class Run, bool kPrefetch = false>
inline __attribute__((always_inline)) void WalkRows(const SpriteFrame& f, const u16* data,
                                                    u16* dest, u32 pitch, const RunCut& cut,
                                                    Run run) {
    const i32 w = f.width;
    const i32 lo = cut.left, hi = w - cut.right;
    const i32 last = static_cast<i32>(f.height) - cut.bottom;
    if (hi <= lo || last <= static_cast<i32>(cut.top)) return;
    const u16* rec = data + f.offset / 2;
    for (i32 r = 0; r < cut.top; ++r) rec += 2 + rec[1];
    u8* out = reinterpret_cast<u8*>(dest);
    // The rows below are most likely not in the cache yet (a screen's surfaces outgrow it), and
    // a run that takes long leaves too few rows in flight to hide that: they are asked for
    // ahead. A prefetch never faults, so one past the surface's end costs nothing.
    const auto askAhead = [=](const u8* row, i32 skip, i32 count) {
        if constexpr (kPrefetch) {
            constexpr std::uintptr_t kAhead = 16;
            const std::uintptr_t ahead = reinterpret_cast<std::uintptr_t>(row) + kAhead * pitch;
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + 2 * skip), 1);
            __builtin_prefetch(reinterpret_cast<const void*>(ahead + 2 * (skip + count) - 2), 1);
        }
    };
    if (f.fitWhole && lo == 0 && hi == w) {
        // Every row one run across the box (FrameFits found it so): the records sit a fixed
        // step apart and need not be read.
        const std::size_t step = 2 + static_cast<std::size_t>(w);
        const u8* end = out + static_cast<std::size_t>(last - cut.top) * pitch;
        for (const u16* px = rec + 2; out != end; px += step, out += pitch) {
            askAhead(out, 0, w);
            run(reinterpret_cast<u16*>(out), px, w);
        }
        return;
    }
    if (lo == 0 && hi == w) {
        // Rows whole, the common case: FrameFits keeps every run inside the box.
        for (i32 r = cut.top; r < last; ++r, out += pitch) {
            const i32 skip = rec[0], count = rec[1];
            const u16* px = rec + 2;
            rec += 2 + count;
            u16* row = reinterpret_cast<u16*>(out);
            askAhead(out, skip, count);
            if (count > 0) run(row + (kMirror ? w - skip - count : skip), px, count);
        }
        return;
    }
    for (i32 r = cut.top; r < last; ++r, out += pitch) {
        const i32 skip = rec[0], count = rec[1];
        const u16* px = rec + 2;
        rec += 2 + count;
        u16* row = reinterpret_cast<u16*>(out);
        if constexpr (!kMirror) {
            // Pixel i goes to box column skip + i.
            const i32 a = std::max(0, lo - skip), b = std::min(count, hi - skip);
            if (b > a) run(row + (skip + a - lo), px + a, b - a);
        } else {
            // Pixel i goes to box column w - 1 - skip - i: the run is laid down right to left,
            // so the leftmost column written takes pixel b - 1.
            const i32 a = std::max(0, w - skip - hi), b = std::min(count, w - skip - lo);
            if (b > a) run(row + (w - skip - b - lo), px + a, b - a);
        }
    }
}

