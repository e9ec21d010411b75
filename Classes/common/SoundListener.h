// The interface through which the sound singleton tells the running game that its song has ended.
#pragma once

class SoundListener {
  public:
    virtual ~SoundListener() = default;
    /// The background song has ended (called again every check until the listener is removed).
    virtual void onFinish() = 0;
};
