// Lists that draw only the rows near the view: the arithmetic of measured and estimated row heights,
// and the hook of a list that stands anywhere in what scrolls it.
export {
  keepToFirstRow, MeasuredHeights, nearestKey, nextOffsets, rangeAround, rangeFor, refreshOffsets, rowAt, rowOffsets,
  type KeyedRange, type RowKeyIndex, type RowOffsets, type RowRange,
} from './windowedRows';
export { useWindowedList, windowItems, type WindowedList, type WindowedListOptions, type WindowPart } from './useWindowedList';
