/*
 * Draws visits as a bilingual A4 report and returns the PDF as bytes, without using a file. The
 * page is filled from top to bottom: y holds the next free position, and each drawn piece adds its
 * own height and a gap. The company header and the visit details come once, then one block per
 * machine, with a new page when too little room is left.
 */
#include "reports/visit_report_pdf.h"

#include <QBuffer>
#include <QDateTime>
#include <QImage>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>

using namespace Qt::StringLiterals;

namespace zelk::standin {

namespace {

QString formatVisitDate(const QString &text) {
    const QDateTime time = QDateTime::fromString(text, Qt::ISODate);
    // Text that is not an ISO date is printed unchanged, so the report still shows what was
    // recorded.
    return time.isValid() ? time.toString(u"dd/MM/yyyy HH:mm"_s) : text;
}

// Draws text inside a box, wrapping words; returns the height used.
int drawWrapped(QPainter &painter, int x, int y, int width, const QString &text, int flags = Qt::AlignLeft) {
    // The tall box only serves to measure the wrapped text; the drawing below then uses the height
    // found.
    const QRect bounds = painter.boundingRect(QRect(x, y, width, 100000), flags | Qt::TextWordWrap, text);
    painter.drawText(QRect(x, y, width, bounds.height()), flags | Qt::TextWordWrap, text);
    return bounds.height();
}

} // namespace

// The list must hold at least one visit, because the heading is taken from the first. The visits
// should therefore share date, client, technician, signatory and reference.
QByteArray renderVisitReport(const CompanyHeader &company, const QList<VisitRecord> &visits) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    {
        QPdfWriter writer(&buffer);
        writer.setPageSize(QPageSize(QPageSize::A4));
        writer.setPageMargins(QMarginsF(15, 15, 15, 15), QPageLayout::Millimeter);
        // Positions and sizes below are in units of 1/150 inch, so 30 units are about 5 mm. Font
        // sizes are in points and do not depend on this.
        writer.setResolution(150);
        writer.setTitle(u"Visit report"_s);
        writer.setCreator(u"zelk-standin"_s);

        QPainter painter(&writer);
        const int width = painter.viewport().width();
        const int pageHeight = painter.viewport().height();
        const VisitRecord &first = visits.first();
        int y = 0;

        QFont titleFont(u"DejaVu Sans"_s);
        titleFont.setPointSize(16);
        titleFont.setBold(true);
        QFont headFont(u"DejaVu Sans"_s);
        headFont.setPointSize(11);
        headFont.setBold(true);
        QFont bodyFont(u"DejaVu Sans"_s);
        bodyFont.setPointSize(9);

        const QImage logo = QImage::fromData(QByteArray::fromBase64(company.logoBase64.toLatin1()));
        // A missing or unreadable logo gives a null image, and the report is drawn without one.
        if (!logo.isNull()) {
            // Fits the logo into 220 by 120 and keeps its shape: an image of 440 by 120 becomes
            // 220 by 60. It is then set against the right edge.
            const QImage scaled = logo.scaled(220, 120, Qt::KeepAspectRatio, Qt::SmoothTransformation);
            painter.drawImage(QPoint(width - scaled.width(), 0), scaled);
        }
        painter.setFont(headFont);
        // The 240 units left free are the logo's greatest width plus a gap of 20.
        y += drawWrapped(painter, 0, y, width - 240, company.name);
        painter.setFont(bodyFont);
        y += drawWrapped(painter, 0, y, width - 240, company.email);
        // Starts the title below both the company text and the logo, which can reach down to 120.
        // Text ending at 60 gives 160, and text ending at 200 gives 230.
        y = std::max(y, 130) + 30;

        painter.setFont(titleFont);
        y += drawWrapped(painter, 0, y, width, u"Rapport de visite / Visit report"_s) + 20;

        painter.setFont(bodyFont);
        const QStringList header = {
            u"Date : "_s + formatVisitDate(first.visitDate),
            u"Client : "_s + first.customerName + u" ("_s + first.customerId + u")"_s,
            u"Technicien / Technician : "_s + first.technicianName,
            u"Signataire / Signatory : "_s +
                (first.customerSignatory.isEmpty() ? u"-"_s : first.customerSignatory),
            u"Référence / Reference : "_s + first.reportPath,
        };
        for (const QString &line : header)
            y += drawWrapped(painter, 0, y, width, line) + 6;
        y += 20;

        for (const VisitRecord &visit : visits) {
            // Prefers the location's name, then the plain siteLocation value, then a dash.
            const QString location = !visit.siteLocationName.isEmpty() ? visit.siteLocationName
                                     : !visit.siteLocation.isEmpty()   ? visit.siteLocation
                                                                       : u"-"_s;
            QStringList lines = {
                u"N° de série / Serial number : "_s + visit.machineSerialNumber,
                u"Type : "_s + (visit.machineTypeName.isEmpty() ? u"-"_s : visit.machineTypeName),
                u"Emplacement / Location : "_s + location,
                u"Intervention : "_s + visit.interventionType,
            };
            if (!visit.remarks.isEmpty())
                lines.append(u"Remarques / Remarks : "_s + visit.remarks);
            // Checked once before each block, so that a machine's heading does not start in the
            // last 400 units, about 68 mm. The position must go back to 0 with the new page, or
            // drawing would go on at the old height.
            if (y > pageHeight - 400) {
                writer.newPage();
                y = 0;
            }
            painter.setFont(headFont);
            y += drawWrapped(painter, 0, y, width, u"Machine "_s + visit.machineSerialNumber) + 8;
            painter.setFont(bodyFont);
            for (const QString &line : lines)
                y += drawWrapped(painter, 30, y, width - 30, line) + 4;
            // The line lies 10 units below the text and the next block starts 20 below the line.
            painter.drawLine(0, y + 10, width, y + 10);
            y += 30;
        }
        // Finishes the document, so the buffer has the complete PDF before bytes is returned.
        painter.end();
    }
    return bytes;
}

} // namespace zelk::standin
