#pragma once

#include <cstddef>

// When the device waits for the driver, and how long it keeps its fences.
//
// Mesa's software rasterizer, run with worker threads, splits the drawing into batches
// that each end in a fence the workers signal. It reuses a finished batch as soon as it
// reads the fence's count as complete, without taking the fence's lock, and drops the
// batch's reference to the fence. Were that the last reference, the fence would be freed
// while the worker that signalled it last may still be unlocking it: the unlock then
// writes into freed, perhaps reused, heap memory. So the device ends every batch itself,
// wherever the driver could end one (a render-target change, a texture's upload, clear or
// read-back, a batch sampling too many textures or holding too many draws, a present), under a fence it keeps, and
// lets go of that fence only a frame later, when the workers have long left it: the frame
// after has been finished, and the driver has handed the workers that frame's batches,
// which it does under the locks they wait on.
// Every presented frame is waited for, which also keeps a driver with no display to wait
// for from queuing the work, and the memory, of many frames.

// Before a change that may end the driver's batch: ends it under a fence of the device.
void HoldFenceOverSentWork();
// Before a texture is bound for drawing (its size in bytes): past a size of the textures
// sampled since the last fence, ends the work sent so far under a fence, before the
// driver would end it on its own.
void NoteTextureInBatch(const void* texture, size_t bytes);
// After each draw: past a number of draws since the last fence, ends the work sent so
// far under a fence.
void NoteDrawInBatch();
// After presenting: holds the frame under a fence, waits until it is finished, and lets
// go of the fences taken during the frame before.
void WaitForPresentedFrame();
// Before the context goes: waits for all sent work and lets go of every fence.
void ReleaseFrameFences();
