/**
 * Scrolls the container so the element sits at its start or centre along one axis, reading only
 * element boxes; CSS zoom is accounted for by the container's on-screen size against its layout size.
 */
export function scrollIntoViewWithin(
  container: HTMLElement,
  element: Element,
  axis: 'vertical' | 'horizontal' = 'vertical',
  align: 'center' | 'start' = 'center',
  behavior: ScrollBehavior = 'instant',
): void {
  if (!container.contains(element)) return;
  const box = container.getBoundingClientRect();
  const target = element.getBoundingClientRect();
  if (axis === 'vertical') {
    const scale = container.offsetHeight ? box.height / container.offsetHeight : 1;
    let offset = (target.top - box.top) / scale - container.clientTop;
    if (align === 'center') offset -= (container.clientHeight - target.height / scale) / 2;
    container.scrollTo({ top: container.scrollTop + offset, behavior });
  } else {
    const scale = container.offsetWidth ? box.width / container.offsetWidth : 1;
    let offset = (target.left - box.left) / scale - container.clientLeft;
    if (align === 'center') offset -= (container.clientWidth - target.width / scale) / 2;
    container.scrollTo({ left: container.scrollLeft + offset, behavior });
  }
}
