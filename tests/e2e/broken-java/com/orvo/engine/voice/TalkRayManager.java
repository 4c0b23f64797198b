package com.orvo.engine.voice;

/** Every method is missing. */
public final class TalkRayManager {}
