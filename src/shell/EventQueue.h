// The one double-buffered queue of UI events: posted during a frame, delivered in a later one.
#pragma once

#include <mutex>

#include "shell/UiEvent.h"

class Screen;

class EventQueue {
public:
    static constexpr u16 kCapacity = 512;

    EventQueue() = default;
    EventQueue(const EventQueue&) = delete;
    EventQueue& operator=(const EventQueue&) = delete;

    // Safe from any thread. A post into a full buffer is dropped.
    void Post(const UiEvent& event);
    void PostFields(u16 id, u16 param, u32 kind, u32 data, u32 extra);

    // Main thread only.
    void Dispatch();
    void Swap();
    void DropPending();
    void Reset();

    Screen* handler = nullptr;

    u16 PostedCount() const { return postedCount_; }
    u32 DroppedCount() const { return droppedCount_; }

private:
    UiEvent buffers_[2][kCapacity];
    UiEvent* deliveryBuffer_ = buffers_[0];
    UiEvent* postingBuffer_ = buffers_[1];
    u16 postedCount_ = 0;
    u16 readIndex_ = 0;
    u16 deliveryCount_ = 0;
    u32 droppedCount_ = 0;
    std::mutex lock_;
};

extern EventQueue g_eventQueue;
