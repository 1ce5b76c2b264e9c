#pragma once
// The host app's classes and method signatures, as the native-method interface names them.

namespace host {

// The host activity.
inline constexpr char kActivity[] = "com/korvell/pemblewick/Pemblewick";
// The engine's activity base class on the host side (full-screen ads).
inline constexpr char kEngineActivity[] = "com/korvell/engine/EngineActivity";
// The engine's drawing-surface view on the host side (multi-touch).
inline constexpr char kSurfaceView[] = "com/korvell/engine/EngineSurfaceView";
// The host's bridge class; it also declares the library's inbound native methods.
inline constexpr char kBridge[] = "com/korvell/pemblewick/HostBridge";

// Returns the activity instance; the library ignores the result.
inline constexpr char kReturnsActivity[] = "()Lcom/korvell/pemblewick/Pemblewick;";
inline constexpr char kTakesString[] = "(Ljava/lang/String;)V";
inline constexpr char kVoid[] = "()V";

}  // namespace host
