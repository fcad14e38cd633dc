#include "engine/app/window_proc.h"

#include "engine/app/engine_main.h"
#include "engine/app/input_builders.h"
#include "engine/app/quit.h"
#include "engine/app/window_layer.h"
#include "engine/settings/settings.h"

TLParam WndProc(TWindowHandle window, uint32_t message, TWParam wParam, TLParam lParam) {
  if (!WindowLayerRunning()) return DefaultWindowProc(window, message, wParam, lParam);

  switch (message) {
    case WM_DESTROY:
      PostQuitMessage(0);
      break;
    case WM_SIZE:
      // A store replaced by a test may be none: nothing is read through null.
      if (wParam == SIZE_MAXIMIZED && GetSettingsStore() && !GetSettingsStore()->IsFullscreen()) {
        GetSettingsStore()->SetFullscreen(true);
      }
      break;
    case WM_CLOSE:
      // In front, closing is the game's question to ask; from elsewhere it is immediate.
      if (IsForegroundWindow(GetMainWindow())) {
        SendQuitRequest();
      } else {
        QuitApplication();
      }
      return 0;
    case WM_APP_QUIT_NOW:
      QuitApplication();
      return 0;
    case WM_KEYDOWN:
    case WM_SYSCHAR:
      SendKeyEvent(HighWord(lParam), LowWord(lParam), static_cast<uint32_t>(wParam));
      break;
    case WM_CHAR:
      SendCharEvent(LowWord(lParam), HighWord(lParam), static_cast<uint32_t>(wParam) & 0xFF);
      break;
    case WM_SYSCOMMAND:
      if (wParam == SC_MAXIMIZE) return 0;
      break;
    case WM_MOUSEMOVE:
      SendMouseMove(LowWord(lParam), HighWord(lParam));
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_RBUTTONDOWN:
      SendMouseButton(LowWord(lParam), HighWord(lParam), message);
      break;
    default:  // WM_RBUTTONUP included: a right-button release makes no record
      break;
  }
  return DefaultWindowProc(window, message, wParam, lParam);
}
