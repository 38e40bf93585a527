/** The service's origin, fixed when the client is built; empty means the page's own origin. */
declare const __SERVICE_ORIGIN__: string;
/** The build's identifier, the same that `/version.json` names. */
declare const __BUILD_ID__: string;
/** The web-font service's origin, fixed when the client is built; empty means none (fallback fonts). */
declare const __FONT_SERVICE_HOST__: string;
