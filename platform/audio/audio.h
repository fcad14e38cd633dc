#pragma once
// Sound output: one SDL audio device at 44.1 kHz stereo into which any number of OGG
// file streams are mixed. Every function here belongs to the main thread; mixing runs
// on SDL's audio thread and shares the streams with it under one lock.
//
// End-of-stream notifications never run on the audio thread: the mixer queues them and
// AudioDeliverEndEvents hands them to their procedures on the main thread, once per
// frame. A queued notification is dropped when its stream has been freed or played
// again since it ended.

#include <cstdint>
#include <string>

using AudioStreamId = uint32_t;  // 0 is no stream; ids are never reused
constexpr int kAudioRate = 44100;
constexpr int kAudioChannels = 2;

enum class AudioChannelState { Stopped, Playing, Paused };

// Device. AudioInit opens the default output; when that fails the failure is logged and
// streams still work, silently. AudioFree closes the device and frees every stream.
void AudioInit();
void AudioFree();
bool AudioDeviceOpen();
// Global pause and start: all output stops, and goes on where it stopped.
void AudioPause();
void AudioStart();
bool AudioPaused();

// Tests: while set, AudioInit opens no device and samples come only from AudioMix.
void AudioSetManualMixing(bool manual);

// After a fatal fault: the mixer's lock may be held by the code that faulted, so every
// later call returns at once (doing nothing, answering 0) without taking it, and the
// device plays silence. Nothing is freed or closed; the process is about to end.
void AudioAbandon();

// Streams. A file that cannot be opened or decoded is a logged error and gives 0; every
// channel call below accepts 0 or a freed id and then does nothing (or answers 0).
AudioStreamId AudioStreamCreateFile(const std::string& path);
void AudioStreamFree(AudioStreamId stream);
int AudioStreamCount();

double AudioChannelLength(AudioStreamId stream);    // seconds
double AudioChannelPosition(AudioStreamId stream);  // seconds from the start
// restart plays from the beginning; otherwise playing goes on from the current position
// (a stream that has reached its end plays nothing more and ends again at once).
bool AudioChannelPlay(AudioStreamId stream, bool restart);
void AudioChannelPause(AudioStreamId stream);
void AudioChannelStop(AudioStreamId stream);
AudioChannelState AudioChannelGetState(AudioStreamId stream);
// Volume 0..1, reached linearly over slideMs (0 sets it at once).
void AudioChannelSetVolume(AudioStreamId stream, float volume, uint32_t slideMs = 0);
float AudioChannelGetVolume(AudioStreamId stream);
// A looping stream goes back to its start seamlessly and never ends. The flag can
// change during play.
void AudioChannelSetLooping(AudioStreamId stream, bool looping);
bool AudioChannelLooping(AudioStreamId stream);

// The procedure called (on the main thread) each time the stream reaches its end; a
// null procedure removes it.
using AudioEndProc = void (*)(AudioStreamId stream, void* user);
void AudioChannelSetEndSync(AudioStreamId stream, AudioEndProc proc, void* user);
// Calls the procedures of the ends queued since the last call. The frame loop calls it
// at the start of every frame.
void AudioDeliverEndEvents();

// Mixes the next frames of every playing stream into out (interleaved stereo floats,
// -1..1). The device's callback uses it; tests call it directly under manual mixing.
void AudioMix(float* out, int frames);
