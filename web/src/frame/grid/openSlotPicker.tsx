import { cutCodeUnits } from '../../core/helpers';
import { translate } from '../i18n';
import { Modal, openOverlay } from '../overlays';
import { placeItemInSlot } from './gridItems';
import type { GridDragItem } from './gridItems';
import { SlotMap } from './SlotMap';

const nameLimit = 40;

function shortName(name: string): string {
  return name.length > nameLimit ? `${cutCodeUnits(name, nameLimit - 1)}…` : name;
}

/** The dialog that places an item into the slot the user picks. */
export function openSlotPicker(item: GridDragItem, name: string): void {
  openOverlay((close) => (
    <Modal title={translate('grid.pickTitle', { name: shortName(name) })} onClose={close}>
      <p className="small muted">{translate('grid.pickHelp')}</p>
      <SlotMap
        onPick={(slot) => {
          close();
          placeItemInSlot(item, slot, name);
        }}
      />
    </Modal>
  ));
}
