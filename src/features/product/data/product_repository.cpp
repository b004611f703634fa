#include "features/product/data/product_repository.h"

#include "core/database/app_database.h"
#include "core/database/field_check.h"
#include "core/database/sql_conditions.h"
#include "core/database/sql_connection.h"
#include "core/database/sql_error.h"
#include "core/database/sql_transaction.h"
#include "core/platform/clock.h"
#include "core/platform/platform.h"
#include "core/utils/id_generator.h"
#include "core/utils/unique_code.h"
#include "features/product/data/batch_repository.h"
#include "features/product/data/catalogue_error.h"
#include "features/product/data/catalogue_values.h"
#include "features/product/data/new_batch.h"
#include "features/product/data/new_product.h"
#include "features/product/data/product_edit.h"
#include "features/sync/data/sync_outbox_repository.h"

#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QVarLengthArray>

#include <algorithm>

namespace {
const QString kProducts = QStringLiteral("products");
const QString kBatches = QStringLiteral("product_batches");

const QStringList& productColumns() {
    static const QStringList columns{
        QStringLiteral("id"),        QStringLiteral("name"),         QStringLiteral("sku"),
        QStringLiteral("category"),  QStringLiteral("unit"),         QStringLiteral("hsn_code"),
        QStringLiteral("sac_code"),  QStringLiteral("tax_category"), QStringLiteral("gst_rate"),
        QStringLiteral("cess_rate"), QStringLiteral("created_at"),   QStringLiteral("updated_at"),
        QStringLiteral("deleted_at")};
    return columns;
}

// Every batch column but donor_id, which the catalogue never reads.
const QStringList& batchColumns() {
    static const QStringList columns{QStringLiteral("id"),
                                     QStringLiteral("product_id"),
                                     QStringLiteral("godown_id"),
                                     QStringLiteral("godown_name"),
                                     QStringLiteral("batch_number"),
                                     QStringLiteral("manufacture_date"),
                                     QStringLiteral("expiry_date"),
                                     QStringLiteral("cost_price"),
                                     QStringLiteral("selling_price"),
                                     QStringLiteral("mrp"),
                                     QStringLiteral("opening_stock"),
                                     QStringLiteral("current_stock"),
                                     QStringLiteral("reorder_level"),
                                     QStringLiteral("include_tax"),
                                     QStringLiteral("gst_rate"),
                                     QStringLiteral("cess_rate"),
                                     QStringLiteral("is_primary"),
                                     QStringLiteral("created_at"),
                                     QStringLiteral("updated_at"),
                                     QStringLiteral("deleted_at")};
    return columns;
}

QString selectList(const QStringList& columns) {
    return columns.join(QStringLiteral(", "));
}

// The product columns that a create and an edit share, in the order of the outbox payload.
void putProductFields(RowMap& row, const ProductFields& fields) {
    row.set(QStringLiteral("name"), fields.name.trimmed());
    row.set(QStringLiteral("sku"), fields.sku.trimmed());
    row.set(QStringLiteral("category"), CatalogueValues::trimmedOrNull(fields.category));
    row.set(QStringLiteral("unit"), CatalogueValues::trimmedOrNull(fields.unit));
    row.set(QStringLiteral("hsn_code"), CatalogueValues::trimmedOrNull(fields.hsnCode));
    row.set(QStringLiteral("sac_code"), CatalogueValues::trimmedOrNull(fields.sacCode));
    row.set(QStringLiteral("tax_category"), fields.taxCategory.value());
    row.set(QStringLiteral("gst_rate"), fields.gstRate);
    row.set(QStringLiteral("cess_rate"), fields.cessRate);
}

// A taken SKU is the one failure a user can cause and fix; say so in words.
[[noreturn]] void rethrow(const SqlError& error, const QString& sku) {
    if (CatalogueError::uniqueColumn(error) == QStringLiteral("products.sku"))
        throw CatalogueError(
            QStringLiteral("SKU \"%1\" is already used by another product (deactivated products included)")
                .arg(sku.trimmed()));
    throw error;
}
} // namespace

namespace {
bool sameBatch(const ProductBatch& a, const ProductBatch& b) {
    return a.id == b.id && a.batchNumber == b.batchNumber && a.expiryDate == b.expiryDate &&
           a.costPrice == b.costPrice && a.sellingPrice == b.sellingPrice && a.mrp == b.mrp &&
           a.currentStock == b.currentStock && a.gstRate == b.gstRate && a.cessRate == b.cessRate &&
           a.isPrimary == b.isPrimary;
}

// Every column of the row itself; the batches are compared apart.
bool sameProductRow(const Product& a, const Product& b) {
    return a.id == b.id && a.name == b.name && a.sku == b.sku && a.category == b.category &&
           a.unit == b.unit && a.hsnCode == b.hsnCode && a.sacCode == b.sacCode &&
           a.taxCategory == b.taxCategory && a.gstRate == b.gstRate && a.cessRate == b.cessRate &&
           a.createdAt == b.createdAt && a.updatedAt == b.updatedAt && a.deletedAt == b.deletedAt;
}

// The products the caller holds, found by id; a reload reads them in the same order, so the product
// at the same position is tried first and the index by id is made only when that fails.
class HeldProducts {
public:
    explicit HeldProducts(const QList<Product>& held) : _held(held) {}

    const Product* find(const Product& product, qsizetype position) {
        if (_held.isEmpty())
            return nullptr;
        if (position < _held.size() && _held.at(position).id == product.id)
            return &_held.at(position);
        if (_byId.isEmpty()) {
            _byId.reserve(_held.size());
            for (qsizetype i = 0; i < _held.size(); ++i)
                _byId.insert(_held.at(i).id.value_or(QString()), i);
        }
        const auto found = _byId.constFind(product.id.value_or(QString()));
        return found == _byId.constEnd() ? nullptr : &_held.at(found.value());
    }

private:
    const QList<Product>& _held;
    QHash<QString, qsizetype> _byId;
};

// Reads the products of `sql` and gives each its live batches, primary ones first. With
// `narrowed`, the batches are read for the listed products only, else in one scan of all live ones.
// A product read back exactly as `held` has it is given as the held copy.
QList<Product> productsWithBatches(SqlConnection& db, const QString& sql, const QList<SqlValue>& values,
                                   bool narrowed, const QList<Product>& held) {
    QList<Product> products;
    // The held product of the same id whose row is unchanged, per product read.
    QList<const Product*> heldRows;
    heldRows.reserve(held.size());
    HeldProducts heldProducts(held);
    QHash<QString, qsizetype> indexById;
    indexById.reserve(held.size());
    const QString idColumn = QStringLiteral("id");
    // While every row read is the held product at its position, nothing is copied: a reload that
    // changes nothing gives back the held list itself.
    bool asHeld = !held.isEmpty() && !narrowed;
    db.forEachRow(sql, values, [&](const RowMap& row) {
        const qsizetype position = heldRows.size();
        Product product = Product::fromMap(row);
        const Product* same = heldProducts.find(product, position);
        if (!same || !sameProductRow(*same, product))
            same = nullptr;
        heldRows.append(same);
        indexById.insert(same ? same->id.value_or(QString()) : row.value(idColumn).toText(), position);
        if (asHeld && position < held.size() && same == &held.at(position))
            return;
        if (asHeld) {
            asHeld = false;
            products.reserve(held.size());
            products.append(held.mid(0, position));
        }
        // A held product keeps its batches until they are found to differ.
        products.append(same ? *same : std::move(product));
    });
    // Every row read was the held product at its place: the list is the held one, or its first rows
    // when the products after them are gone (the oldest deactivated here or by a pull).
    if (asHeld)
        products = heldRows.size() == held.size() ? held : held.mid(0, heldRows.size());
    if (products.isEmpty())
        return products;

    // One scan of the live batches serves a whole catalogue; a narrowed list passes its product ids as
    // one JSON array, found through the program's index on product_id. Either way a product's batches
    // come in the order the file holds them.
    static const QString batchSql =
        QStringLiteral("SELECT %1 FROM product_batches WHERE ").arg(selectList(batchColumns()));
    static const QString liveBatches = QStringLiteral("deleted_at IS NULL");
    const auto batchesOf = [&](const QList<bool>* only) {
        QStringList ids;
        for (qsizetype i = 0; i < products.size(); ++i) {
            if (!only || only->at(i))
                ids.append(products.at(i).id.value_or(QString()));
        }
        return QPair<QString, QList<SqlValue>>{
            batchSql + QStringLiteral("product_id IN (SELECT value FROM json_each(?)) AND ") + liveBatches,
            {QString::fromUtf8(
                QJsonDocument(QJsonArray::fromStringList(ids)).toJson(QJsonDocument::Compact))}};
    };
    const QPair<QString, QList<SqlValue>> allBatches =
        narrowed ? batchesOf(nullptr) : QPair<QString, QList<SqlValue>>{batchSql + liveBatches, {}};
    const QString productIdColumn = QStringLiteral("product_id");
    const auto productOf = [&](const RowMap& row) -> qsizetype {
        const auto found = indexById.constFind(row.value(productIdColumn).toText());
        return found == indexById.constEnd() ? -1 : found.value();
    };
    const auto primaryFirst = [](const ProductBatch& a, const ProductBatch& b) {
        return a.isPrimary > b.isPrimary;
    };

    // The products whose batches are read into new lists.
    QList<bool> wanted(products.size(), true);
    if (std::any_of(heldRows.cbegin(), heldRows.cend(),
                    [](const Product* same) { return same != nullptr; })) {
        // The batches of an unchanged product are first only compared with the held ones: when they are
        // exactly those, in the same order, the product takes the held list and nothing is kept of
        // the read. Per product: the positions among the held batches in the order read, four bits each.
        constexpr quint8 kDiffers = 0xFF;
        QList<quint64> positions(products.size(), 0);
        QList<quint8> counts(products.size(), 0);
        db.forEachRow(allBatches.first, allBatches.second, [&](const RowMap& row) {
            const qsizetype i = productOf(row);
            const Product* same = i < 0 ? nullptr : heldRows.at(i);
            if (!same || counts.at(i) == kDiffers)
                return;
            const ProductBatch batch = ProductBatch::fromMap(row);
            qsizetype position = 0;
            while (position < same->batches.size() && !sameBatch(same->batches.at(position), batch))
                ++position;
            if (position == same->batches.size() || position >= 16 || counts.at(i) >= 16) {
                counts[i] = kDiffers;
                return;
            }
            positions[i] |= quint64(position) << (4 * counts.at(i));
            ++counts[i];
        });
        for (qsizetype i = 0; i < products.size(); ++i) {
            const Product* same = heldRows.at(i);
            if (!same || counts.at(i) != same->batches.size())
                continue;
            QVarLengthArray<qsizetype, 16> order;
            for (int k = 0; k < counts.at(i); ++k)
                order.append(qsizetype((positions.at(i) >> (4 * k)) & 0xF));
            std::stable_sort(order.begin(), order.end(), [&](qsizetype a, qsizetype b) {
                return primaryFirst(same->batches.at(a), same->batches.at(b));
            });
            bool inHeldOrder = true;
            for (qsizetype k = 0; k < order.size(); ++k)
                inHeldOrder = inHeldOrder && order.at(k) == k;
            if (inHeldOrder)
                wanted[i] = false;
        }
    }

    const qsizetype wantedCount = std::count(wanted.cbegin(), wanted.cend(), true);
    if (wantedCount == 0)
        return products;
    QList<QList<ProductBatch>> batches(products.size());
    const QPair<QString, QList<SqlValue>> read =
        wantedCount == products.size() ? allBatches : batchesOf(&wanted);
    db.forEachRow(read.first, read.second, [&](const RowMap& row) {
        const qsizetype i = productOf(row);
        if (i >= 0 && wanted.at(i))
            batches[i].append(ProductBatch::fromMap(row));
    });
    for (qsizetype i = 0; i < products.size(); ++i) {
        if (!wanted.at(i))
            continue;
        // Primary batches first; otherwise the order the file holds them in.
        std::stable_sort(batches[i].begin(), batches[i].end(), primaryFirst);
        // Appending left room for more; the list is kept for as long as the catalogue is.
        batches[i].squeeze();
        products[i].batches = std::move(batches[i]);
    }
    return products;
}
} // namespace

QList<Product> ProductRepository::getAll(const std::optional<QString>& category, const QString& searchText,
                                         const QList<Product>& held) const {
    // The cheap early columns are tested before deleted_at, the last column of the row, which SQLite
    // reaches only by walking the whole record.
    SqlConditions conditions;
    const QString trimmedCategory = category ? category->trimmed() : QString();
    conditions.addIfGiven(QStringLiteral("category = ?"), trimmedCategory)
        .containing({QStringLiteral("name"), QStringLiteral("sku"), QStringLiteral("hsn_code")}, searchText);
    const bool filtered = !conditions.values().isEmpty();
    return read(std::move(conditions), filtered, held);
}

QList<Product> ProductRepository::getByIds(const QStringList& productIds) const {
    if (productIds.isEmpty())
        return {};
    SqlConditions conditions;
    conditions.addIfGiven(
        QStringLiteral("id IN (SELECT value FROM json_each(?))"),
        QString::fromUtf8(
            QJsonDocument(QJsonArray::fromStringList(productIds)).toJson(QJsonDocument::Compact)));
    return read(std::move(conditions), true);
}

QList<Product> ProductRepository::read(SqlConditions conditions, bool filtered, const QList<Product>& held) {
    auto db = AppDatabase::instance().database();
    conditions.add(QStringLiteral("deleted_at IS NULL"));
    static const QString productSql =
        QStringLiteral("SELECT %1 FROM products").arg(selectList(productColumns()));
    return productsWithBatches(*db,
                               productSql + conditions.where() + QStringLiteral(" ORDER BY updated_at DESC"),
                               conditions.values(), filtered, held);
}

QList<Product> ProductRepository::lookup(const QString& searchText, int limit) const {
    auto db = AppDatabase::instance().database();
    SqlConditions conditions;
    conditions.containing({QStringLiteral("name"), QStringLiteral("sku")}, searchText)
        .add(QStringLiteral("deleted_at IS NULL"));
    QList<SqlValue> values = conditions.values();
    values.append(static_cast<qint64>(std::max(limit, 0)));
    static const QString productSql =
        QStringLiteral("SELECT %1 FROM products").arg(selectList(productColumns()));
    return productsWithBatches(
        *db, productSql + conditions.where() + QStringLiteral(" ORDER BY name COLLATE NOCASE, sku LIMIT ?"),
        values, true, {});
}

Product ProductRepository::createProduct(const NewProduct& input) const {
    auto db = AppDatabase::instance().database();
    CatalogueValues::checkBatchValues(*db, input.sellingPrice, input.costPrice, input.mrp, input.gstRate,
                                      input.cessRate, input.openingStock);
    FieldCheck::stockLevel(QStringLiteral("Reorder level"), input.reorderLevel);
    const qint64 now = Platform::clock().nowMs();
    const QString productId = IdGenerator::generate();
    const QString batchId = IdGenerator::generate();

    RowMap product{{QStringLiteral("id"), productId}};
    putProductFields(product, input);
    product.set(QStringLiteral("created_at"), now);
    product.set(QStringLiteral("updated_at"), now);
    product.set(QStringLiteral("deleted_at"), SqlValue());

    const NewBatch first{
        .productId = productId,
        .batchNumber = input.batchNumber,
        .sellingPrice = input.sellingPrice,
        .costPrice = input.costPrice,
        .mrp = input.mrp,
        .openingStock = input.openingStock,
        .gstRate = input.gstRate,
        .cessRate = input.cessRate,
        .expiryDate = input.expiryDate,
    };
    const RowMap batch = BatchRepository::newRow(first, batchId, input.reorderLevel, true, now);

    try {
        withTransaction(*db, [&](SqlConnection& tx) {
            auto& outbox = SyncOutboxRepository::instance();
            outbox.insertRecorded(tx, kProducts, product);
            outbox.insertRecorded(tx, kBatches, batch);
        });
    } catch (const SqlError& e) {
        rethrow(e, input.sku);
    }
    return Product::fromMap(product).copyWith({ProductBatch::fromMap(batch)});
}

void ProductRepository::updateProduct(const ProductEdit& edit) const {
    auto db = AppDatabase::instance().database();
    CatalogueValues::checkBatchValues(*db, edit.sellingPrice, edit.costPrice, edit.mrp, edit.gstRate,
                                      edit.cessRate);
    const qint64 now = Platform::clock().nowMs();

    RowMap changes;
    putProductFields(changes, edit);
    changes.set(QStringLiteral("updated_at"), now);

    const RowMap batchChanges{
        {QStringLiteral("selling_price"), edit.sellingPrice},
        {QStringLiteral("cost_price"), edit.costPrice},
        {QStringLiteral("mrp"), CatalogueValues::numberOrNull(edit.mrp)},
        {QStringLiteral("include_tax"), 0},
        {QStringLiteral("gst_rate"), edit.gstRate},
        {QStringLiteral("cess_rate"), edit.cessRate},
        {QStringLiteral("updated_at"), now},
    };

    try {
        withTransaction(*db, [&](SqlConnection& tx) {
            auto& outbox = SyncOutboxRepository::instance();
            outbox.updateRecorded(tx, kProducts, edit.productId, changes);

            tx.update(kBatches, batchChanges, QStringLiteral("product_id = ? AND is_primary = 1"),
                      {edit.productId});
            const auto primaries = tx.query(
                QStringLiteral("SELECT id FROM product_batches WHERE product_id = ? AND is_primary = 1"),
                {edit.productId});
            for (const RowMap& primary : primaries) {
                const QString batchId = primary.value(QStringLiteral("id")).toText();
                RowMap payload{{QStringLiteral("id"), batchId},
                               {QStringLiteral("product_id"), edit.productId}};
                for (const auto& [column, value] : batchChanges)
                    payload.set(column, value);
                outbox.recordMutation(tx, QStringLiteral("UPDATE"), payload, batchId, kBatches);
            }
        });
    } catch (const SqlError& e) {
        rethrow(e, edit.sku);
    }
}

void ProductRepository::deactivateProduct(const QString& productId) const {
    auto db = AppDatabase::instance().database();
    const qint64 now = Platform::clock().nowMs();
    withTransaction(*db, [&](SqlConnection& tx) {
        SyncOutboxRepository::instance().updateRecorded(
            tx, kProducts, productId,
            {{QStringLiteral("deleted_at"), now}, {QStringLiteral("updated_at"), now}});
    });
}

QString ProductRepository::suggestSku() const {
    auto db = AppDatabase::instance().database();
    return UniqueCode::first(
        QStringLiteral("SKU-"), Platform::clock().nowMs(), 6,
        [&](const QString& sku) {
            return !db->queryValue(QStringLiteral("SELECT 1 FROM products WHERE sku = ?"), {sku}).isNull();
        },
        1000000);
}
