#pragma once

/// Makes the engine and the application, and lets the file system ask the Java half for its directories.
/// Once, when the library has been loaded.
void PrepareGameApplication();

/// The Java half has a surface with a fresh GL context, current on this thread. The first one starts the engine;
/// any later one makes it rebuild its GPU resources.
void OnSurfaceCreated(int width, int height);

/// Starts the engine; the frames then run the start-up steps. When it cannot start, the frames do nothing.
void RunGameApplication();
