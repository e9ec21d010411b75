// A renderer that draws nothing and records what it was asked: the scissor rectangle (design points)
// in force at each picture drawn, and the picture's rectangle on the screen.
#pragma once

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/renderer.h"

class RecordingRenderer : public zen::Renderer {
  public:
    struct Event {
        enum Kind { SCISSOR, CLEAR_SCISSOR, PICTURE } kind = PICTURE;
        /// The scissor set, or the picture's screen rectangle.
        zen::Rect rect;
        /// For a picture: whether a scissor was in force, and which.
        bool clipped = false;
        zen::Rect clip;
    };

    void beginFrame(zen::Color4) override { events.clear(); }
    void endFrame() override {}
    void drawTexture(zen::Texture*, const zen::Rect&, bool, const zen::Affine& transform,
                     const zen::Rect& quad, zen::Color4, bool) override {
        // The quad's corners through the transform; the tests do not rotate, so its box is exact.
        const zen::Vec2 a = transform.apply(quad.origin);
        const zen::Vec2 b = transform.apply(zen::Vec2(quad.maxX(), quad.maxY()));
        Event event;
        event.kind = Event::PICTURE;
        event.rect =
            zen::Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
        event.clipped = scissorOn;
        event.clip = scissor;
        events.push_back(event);
    }
    void drawSolid(const zen::Affine&, const zen::Rect&, zen::Color4) override {}
    void drawText(const std::string&, float, const zen::TextLayout&, zen::HAlign, zen::VAlign,
                  const zen::Affine&, const zen::Rect&, zen::Color4) override {}
    void setScissor(const zen::Rect& designPoints) override {
        scissorOn = true;
        scissor = designPoints;
        record(Event::SCISSOR, designPoints);
    }
    void clearScissor() override {
        scissorOn = false;
        record(Event::CLEAR_SCISSOR, zen::Rect());
    }
    void beginOffscreen() override {}
    void endOffscreen() override {}
    void compositeOffscreen(const zen::Rect&, uint8_t) override {}
    void releaseTexture(zen::Texture*) override {}

    /// The visible part of a picture event (empty when clipped away).
    static zen::Rect visible(const Event& event) {
        if (!event.clipped) return event.rect;
        const float left = std::max(event.rect.minX(), event.clip.minX());
        const float right = std::min(event.rect.maxX(), event.clip.maxX());
        const float bottom = std::max(event.rect.minY(), event.clip.minY());
        const float top = std::min(event.rect.maxY(), event.clip.maxY());
        if (right <= left || top <= bottom) return zen::Rect();
        return zen::Rect(left, bottom, right - left, top - bottom);
    }
    std::vector<Event> pictures() const {
        std::vector<Event> result;
        for (const Event& event : events)
            if (event.kind == Event::PICTURE) result.push_back(event);
        return result;
    }

    void record(Event::Kind kind, const zen::Rect& rect) {
        Event event;
        event.kind = kind;
        event.rect = rect;
        events.push_back(event);
    }

    std::vector<Event> events;
    bool scissorOn = false;
    zen::Rect scissor;
};
