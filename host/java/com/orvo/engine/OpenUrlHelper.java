package com.orvo.engine;

import com.orvo.host.Host;

public final class OpenUrlHelper {
    public static void openUrl(String url) { Host.record(url); }
}
