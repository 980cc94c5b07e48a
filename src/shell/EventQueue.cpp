#include "shell/EventQueue.h"

#include "shell/Screen.h"

EventQueue g_eventQueue;

void EventQueue::Post(const UiEvent& event) {
    std::lock_guard<std::mutex> guard(lock_);
    if (postedCount_ >= kCapacity) {
        ++droppedCount_;
        return;
    }
    postingBuffer_[postedCount_++] = event;
}

void EventQueue::PostFields(u16 id, u16 param, u32 kind, u32 data, u32 extra) {
    Post(UiEvent{id, param, kind, data, extra});
}

void EventQueue::Dispatch() {
    if (!handler) return;
    // The handler and the count are read again for each event: a switch inside a handler sends
    // the rest to the new screen, and a drop ends the loop.
    while (readIndex_ < deliveryCount_) {
        const UiEvent* event = &deliveryBuffer_[readIndex_++];
        if (event->id > 100 && handler) handler->HandleEvent(event);
    }
}

void EventQueue::Swap() {
    std::lock_guard<std::mutex> guard(lock_);
    UiEvent* delivered = deliveryBuffer_;
    deliveryBuffer_ = postingBuffer_;
    postingBuffer_ = delivered;
    deliveryCount_ = postedCount_;
    postedCount_ = 0;
    readIndex_ = 0;
}

void EventQueue::DropPending() {
    std::lock_guard<std::mutex> guard(lock_);
    postedCount_ = 0;
    readIndex_ = 0;
    deliveryCount_ = 0;
}

void EventQueue::Reset() {
    DropPending();
    handler = nullptr;
    droppedCount_ = 0;
}
