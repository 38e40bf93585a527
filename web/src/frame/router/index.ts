export { parseRoute, isBookingHost, type Route, type RouteName } from './parseRoute';
export { navigate, usePathname, currentPathname, getQueryParam, basePath, withBase } from './navigate';
